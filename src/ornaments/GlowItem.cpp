/*
 * Shows a blurred disc from an image that is made lazily and then reused. A setter that sees a
 * changed value goes through reshape, which drops the image, updates the implicit size and
 * requests a repaint. The next paint rebuilds the image through GlowRenderer, and later paints
 * only draw it.
 */
#include "ornaments/GlowItem.h"

#include "ornaments/GlowRenderer.h"

#include <QPainter>
#include <QQuickWindow>

#include <cmath>

GlowItem::GlowItem(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void GlowItem::setColor(const QColor& color)
{
    if (m_color == color)
        return;
    m_color = color;
    reshape();
}

void GlowItem::setDiameter(qreal diameter)
{
    if (qFuzzyCompare(m_diameter, diameter))
        return;
    m_diameter = diameter;
    reshape();
}

void GlowItem::setBlurRadius(qreal radius)
{
    if (qFuzzyCompare(m_blurRadius, radius))
        return;
    m_blurRadius = radius;
    reshape();
}

qreal GlowItem::reach() const
{
    return GlowRenderer::padding(m_blurRadius);
}

void GlowItem::reshape()
{
    // A null image is what tells paint to render again, so every change to the look must come
    // through here.
    m_image = QImage();
    // The image's side: a painted item's texture is whole logical pixels.
    const qreal side = std::ceil(m_diameter) + 2 * reach();
    // A disc of 20 with blur radius 10 has a reach of 19, so its side is 58.
    setImplicitSize(side, side);
    emit shapeChanged();
    update();
}

QImage GlowItem::render(const QColor& color, qreal diameter, qreal blurRadius, qreal ratio)
{
    return GlowRenderer::renderDisc(diameter, color, blurRadius, ratio);
}

void GlowItem::paint(QPainter* painter)
{
    if (m_image.isNull()) {
        const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
        m_image = render(m_color, m_diameter, m_blurRadius, ratio);
    }
    painter->drawImage(QRectF(0, 0, width(), height()), m_image);
}
