/*
 * Shows text as a scene-graph image node textured by GlowRenderer. Setters pass real changes to
 * restyle, which marks the look stale, updates the geometry and schedules an update. The scene
 * graph then calls updatePaintNode, which keeps the old node unless the look or the window's pixel
 * ratio has changed.
 */
#include "ornaments/GlowText.h"

#include "ornaments/GlowRenderer.h"

#include <QFontMetricsF>
#include <QQuickWindow>
#include <QSGImageNode>

GlowText::GlowText(QQuickItem* parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents);
}

void GlowText::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    restyle();
}

void GlowText::setFont(const QFont& font)
{
    if (font == m_font)
        return;
    m_font = font;
    restyle();
}

void GlowText::setColor(const QColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    restyle();
}

void GlowText::setBlurRadius(double radius)
{
    if (radius == m_blurRadius)
        return;
    m_blurRadius = radius;
    restyle();
}

int GlowText::padding() const
{
    return GlowRenderer::padding(m_blurRadius);
}

void GlowText::restyle()
{
    m_stale = true;
    // Size and baseline are set before lookChanged so that its handlers read the new geometry. The
    // baseline is the one GlowRenderer draws at, padding plus ascent.
    const QSizeF size = GlowRenderer::size(m_text, m_font, m_blurRadius);
    setImplicitSize(size.width(), size.height());
    setBaselineOffset(padding() + QFontMetricsF(m_font).ascent());
    emit lookChanged();
    update();
}

// May run on the render thread while the GUI thread is blocked, which is why it can read the
// members without a lock.
QSGNode* GlowText::updatePaintNode(QSGNode* old, UpdatePaintNodeData*)
{
    auto* node = static_cast<QSGImageNode*>(old);
    const qreal ratio = window()->effectiveDevicePixelRatio();
    if (node && !m_stale && ratio == m_renderedRatio)
        return node;
    // A new look is a new node: the old one takes its texture with it.
    delete node;
    m_stale = false;
    m_renderedRatio = ratio;
    // Empty text has no node at all; the old one is already deleted by now.
    if (m_text.isEmpty())
        return nullptr;
    node = window()->createImageNode();
    const QImage glow = GlowRenderer::render(m_text, m_font, m_color, m_blurRadius, ratio);
    node->setTexture(window()->createTextureFromImage(glow));
    node->setOwnsTexture(true);
    node->setFiltering(QSGTexture::Linear);
    // The rectangle is in logical units, while the texture holds ratio times as many pixels each
    // way.
    node->setRect(QRectF(QPointF(0, 0), glow.deviceIndependentSize()));
    return node;
}
