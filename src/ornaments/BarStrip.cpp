/*
 * Draws a row of equaliser bars as scene-graph image nodes that share one texture. Two kinds of
 * change reach updatePaintNode(): new heights just move the node rectangles, while a changed look
 * sets m_stale and has texture and nodes built afresh. Both ask for it through update(), so
 * several changes before a frame cost one repaint.
 */
#include "ornaments/BarStrip.h"

#include <QPainter>
#include <QQuickWindow>
#include <QSGImageNode>

#include <algorithm>
#include <cmath>

BarStrip::BarStrip(QQuickItem* parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents);
}

void BarStrip::setBars(EqBarsState* bars)
{
    if (bars == m_bars)
        return;
    // Cuts the old bars' connection alone; on the first call the handle is still empty and nothing
    // happens.
    disconnect(m_heightsWatch);
    m_bars = bars;
    if (m_bars)
        m_heightsWatch = connect(m_bars, &EqBarsState::heightsChanged, this, &QQuickItem::update);
    emit barsChanged();
    update();
}

template <typename T> void BarStrip::change(T& field, const T& value)
{
    if (field == value)
        return;
    field = value;
    m_stale = true;
    emit lookChanged();
    update();
}

void BarStrip::setBarWidth(double width)
{
    change(m_barWidth, width);
}

void BarStrip::setPitch(double pitch)
{
    change(m_pitch, pitch);
}

void BarStrip::setInset(double inset)
{
    change(m_inset, inset);
}

void BarStrip::setRadius(double radius)
{
    change(m_radius, radius);
}

void BarStrip::setColor(const QColor& color)
{
    change(m_color, color);
}

QImage BarStrip::drawBar(qreal ratio) const
{
    const QSizeF size(m_barWidth, EqBarsState::highest());
    // Sized in device pixels: a bar 3 wide and 18 high at ratio 2 makes a 6 by 36 image, while the
    // painter goes on in logical units.
    QImage bar((size * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    bar.setDevicePixelRatio(ratio);
    bar.fill(Qt::transparent);
    QPainter painter(&bar);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_color);
    // Reaching a radius below the bottom edge rounds only the top.
    painter.drawRoundedRect(QRectF(QPointF(0, 0), size + QSizeF(0, m_radius)), m_radius, m_radius);
    return bar;
}

QSGNode* BarStrip::updatePaintNode(QSGNode* old, UpdatePaintNodeData*)
{
    const qreal ratio = window()->effectiveDevicePixelRatio();
    if (old && (m_stale || ratio != m_drawnRatio)) {
        // The first bar's node owns the texture and takes it along.
        delete old;
        old = nullptr;
    }
    if (!m_bars) {
        delete old;
        return nullptr;
    }
    const QList<double> heights = m_bars->heights();
    auto* row = old;
    if (!row) {
        // Cleared only when a row is built, so a look changed while there are no bars still counts
        // later.
        m_stale = false;
        m_drawnRatio = ratio;
        QSGTexture* texture = window()->createTextureFromImage(drawBar(ratio));
        row = new QSGNode;
        for (qsizetype i = 0; i < heights.size(); ++i) {
            QSGImageNode* bar = window()->createImageNode();
            bar->setTexture(texture);
            bar->setOwnsTexture(i == 0);
            bar->setFiltering(QSGTexture::Nearest);
            row->appendChildNode(bar);
        }
    }
    // With height 25 and a tallest bar of 18, the top rounds from 3.5 to 4 and the bottom line is
    // 22.
    const double rowHeight = m_bars->tallest();
    // Whole pixels, as centring an item would place it.
    const double bottom = std::round((height() - rowHeight) / 2) + rowHeight;
    auto* bar = static_cast<QSGImageNode*>(row->firstChild());
    for (qsizetype i = 0; i < heights.size() && bar; ++i) {
        const double h = std::clamp(heights.at(i), 0.0, EqBarsState::highest());
        bar->setRect(QRectF(m_inset + m_pitch * double(i), bottom - h, m_barWidth, h));
        // The source is in texture pixels, the rectangle above in logical ones: a bar 10 high at
        // ratio 2 shows the texture's top 20 rows.
        bar->setSourceRect(QRectF(0, 0, bar->texture()->textureSize().width(), h * ratio));
        bar = static_cast<QSGImageNode*>(bar->nextSibling());
    }
    return row;
}
