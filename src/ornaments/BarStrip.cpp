#include "ornaments/BarStrip.h"

#include <QPainter>

BarStrip::BarStrip(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

template <typename T> void BarStrip::change(T& field, const T& value)
{
    if (field == value)
        return;
    field = value;
    emit lookChanged();
    update();
}

void BarStrip::setHeights(const QList<double>& heights)
{
    change(m_heights, heights);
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

void BarStrip::paint(QPainter* painter)
{
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(m_color);
    const double bottom = height();
    for (qsizetype i = 0; i < m_heights.size(); ++i) {
        const double h = m_heights.at(i);
        if (h <= 0)
            continue;
        // Reaching a radius below the bottom edge rounds only the top.
        painter->drawRoundedRect(QRectF(m_inset + m_pitch * double(i), bottom - h, m_barWidth,
                                        h + m_radius),
                                 m_radius, m_radius);
    }
}
