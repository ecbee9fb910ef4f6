#include "views/GlowItem.h"

#include <QPainter>

#include <cmath>
#include <vector>

namespace {

double sigmaOf(qreal blurRadius)
{
    return blurRadius > 0 ? 0.57735 * blurRadius + 0.5 : 0;
}

int reachOf(qreal blurRadius)
{
    return int(std::ceil(3 * sigmaOf(blurRadius)));
}

std::vector<float> gaussian(double sigma, int reach)
{
    std::vector<float> kernel(size_t(2 * reach + 1));
    double sum = 0;
    for (int i = -reach; i <= reach; ++i) {
        const double w = sigma > 0 ? std::exp(-(i * i) / (2 * sigma * sigma)) : (i == 0);
        kernel[size_t(i + reach)] = float(w);
        sum += w;
    }
    for (float& w : kernel)
        w = float(w / sum);
    return kernel;
}

// One pass of the separable blur over a square alpha map, along x or y.
std::vector<float> blurPass(const std::vector<float>& in, int side, const std::vector<float>& k,
                            bool alongX)
{
    const int reach = int(k.size() / 2);
    std::vector<float> out(in.size(), 0.0f);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            float sum = 0;
            for (int i = -reach; i <= reach; ++i) {
                const int sx = alongX ? x + i : x;
                const int sy = alongX ? y : y + i;
                if (sx >= 0 && sx < side && sy >= 0 && sy < side)
                    sum += in[size_t(sy * side + sx)] * k[size_t(i + reach)];
            }
            out[size_t(y * side + x)] = sum;
        }
    }
    return out;
}

} // namespace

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
    return reachOf(m_blurRadius);
}

void GlowItem::reshape()
{
    m_image = QImage();
    const qreal side = m_diameter + 2 * reach();
    setImplicitSize(side, side);
    emit shapeChanged();
    update();
}

QImage GlowItem::render(const QColor& color, qreal diameter, qreal blurRadius)
{
    const int reach = reachOf(blurRadius);
    const int side = int(std::ceil(diameter)) + 2 * reach;
    if (side <= 0)
        return {};

    // Coverage of the disc, sampled 4 × 4 per pixel for a smooth edge.
    std::vector<float> alpha(size_t(side * side), 0.0f);
    const double centre = side / 2.0;
    const double r2 = diameter * diameter / 4;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            int inside = 0;
            for (int sy = 0; sy < 4; ++sy) {
                for (int sx = 0; sx < 4; ++sx) {
                    const double dx = x + (sx + 0.5) / 4 - centre;
                    const double dy = y + (sy + 0.5) / 4 - centre;
                    inside += dx * dx + dy * dy <= r2;
                }
            }
            alpha[size_t(y * side + x)] = float(inside) / 16.0f;
        }
    }

    const std::vector<float> kernel = gaussian(sigmaOf(blurRadius), reach);
    alpha = blurPass(blurPass(alpha, side, kernel, true), side, kernel, false);

    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    const float opacity = float(color.alphaF());
    for (int y = 0; y < side; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < side; ++x) {
            const float a = std::clamp(alpha[size_t(y * side + x)] * opacity, 0.0f, 1.0f);
            line[x] =
                qPremultiply(qRgba(color.red(), color.green(), color.blue(), qRound(a * 255)));
        }
    }
    return image;
}

void GlowItem::paint(QPainter* painter)
{
    if (m_image.isNull())
        m_image = render(m_color, m_diameter, m_blurRadius);
    painter->drawImage(QRectF(0, 0, width(), height()), m_image);
}
