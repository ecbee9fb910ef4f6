/*
 * Turns text or a disc into a coloured, optionally blurred image. Both paths draw the shape into
 * an alpha-only mask in device pixels, then glowOf blurs that coverage and fills it with the
 * colour. Margins are computed in logical pixels from the same sigma that drives the blur, so
 * size, drawing position and spread agree. Text images are kept in a cache for the life of the
 * program, while disc images are left for the caller to keep.
 */
#include "ornaments/GlowRenderer.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

// A radius of 0 or less gives sigma 0, which skips the 0.5 offset and so leaves the shape sharp. A
// radius of 10 gives about 6.27.
double sigmaFor(double blurRadius)
{
    return blurRadius > 0 ? 0.57735 * blurRadius + 0.5 : 0.0;
}

// Three box blurs approximate the gaussian closely; their widths follow
// Kovesi's "fast almost-gaussian filtering".
std::array<int, 3> boxRadii(double sigma)
{
    // The ideal width is rarely an odd whole number, so the passes mix the odd widths on either
    // side of it. For sigma 6.27 the ideal is about 12.6, lower is 11, upper is 13 and m is about
    // 0.66, so one pass uses 11 and two use 13: radii 5, 6 and 6. Sigma 0 gives width 1 three
    // times, hence radii of 0.
    const double ideal = std::sqrt(12.0 * sigma * sigma / 3.0 + 1.0);
    int lower = int(std::floor(ideal));
    if (lower % 2 == 0)
        --lower;
    const int upper = lower + 2;
    const double m =
        (12.0 * sigma * sigma - 3.0 * lower * lower - 12.0 * lower - 9.0) / (-4.0 * lower - 4.0);
    const int smallCount = int(std::lround(m));
    std::array<int, 3> radii{};
    for (int i = 0; i < 3; ++i)
        radii[std::size_t(i)] = ((i < smallCount ? lower : upper) - 1) / 2;
    return radii;
}

// One running-sum box pass along a line of `count` values `stride` apart.
void boxLine(const float* in, float* out, int count, int stride, int radius)
{
    // Values beyond the ends count as 0 but the divisor stays the full window width, so the glow
    // fades out towards an edge.
    const float scale = 1.0f / float(2 * radius + 1);
    float sum = 0.0f;
    for (int i = -radius; i <= radius; ++i)
        sum += (i >= 0 && i < count) ? in[i * stride] : 0.0f;
    for (int i = 0; i < count; ++i) {
        out[i * stride] = sum * scale;
        const int leaving = i - radius;
        const int entering = i + radius + 1;
        // This reads an input whose output slot is already written, so in and out must not be the
        // same buffer.
        if (leaving >= 0)
            sum -= in[leaving * stride];
        if (entering < count)
            sum += in[entering * stride];
    }
}

// Each radius makes a round trip, rows from alpha into scratch and columns from scratch back into
// alpha, so the result is in alpha after any number of passes. A radius of 0 is skipped whole and
// leaves alpha as it was.
void blur(std::vector<float>& alpha, int width, int height, double sigma)
{
    std::vector<float> scratch(alpha.size());
    for (const int radius : boxRadii(sigma)) {
        if (radius <= 0)
            continue;
        for (int y = 0; y < height; ++y)
            boxLine(&alpha[std::size_t(y * width)], &scratch[std::size_t(y * width)], width, 1,
                    radius);
        for (int x = 0; x < width; ++x)
            boxLine(&scratch[std::size_t(x)], &alpha[std::size_t(x)], height, width, radius);
    }
}

// Blurs a coverage mask (device pixels) into a glow of the colour.
QImage glowOf(const QImage& mask, const QColor& color, double blurRadius, qreal dpr)
{
    const int width = mask.width();
    const int height = mask.height();
    std::vector<float> alpha(std::size_t(width) * std::size_t(height));
    for (int y = 0; y < height; ++y) {
        // The mask must hold one byte per pixel. Rows are fetched one by one because QImage pads
        // them to a multiple of four bytes, unlike the tightly packed alpha vector.
        const uchar* line = mask.constScanLine(y);
        for (int x = 0; x < width; ++x)
            alpha[std::size_t(y * width + x)] = line[x] / 255.0f;
    }
    // Sigma is in logical pixels and the mask in device pixels, hence the factor.
    blur(alpha, width, height, sigmaFor(blurRadius) * dpr);

    QImage glow(width, height, QImage::Format_ARGB32_Premultiplied);
    glow.setDevicePixelRatio(dpr);
    const QRgb opaque = color.rgb();
    const float opacity = float(color.alphaF());
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(glow.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const float a = alpha[std::size_t(y * width + x)] * opacity;
            // The clamp absorbs rounding drift of the running sums, which could otherwise push a
            // value just outside a byte. Premultiplying matches the image's format.
            line[x] = qPremultiply(qRgba(qRed(opaque), qGreen(opaque), qBlue(opaque),
                                         std::clamp(int(std::lround(a * 255.0f)), 0, 255)));
        }
    }
    return glow;
}

// An empty coverage mask of a logical size, in device pixels.
QImage emptyMask(QSizeF logical, qreal dpr)
{
    QImage mask(int(std::ceil(logical.width() * dpr)), int(std::ceil(logical.height() * dpr)),
                QImage::Format_Alpha8);
    mask.fill(0);
    return mask;
}

QImage renderUncached(const QString& text, const QFont& font, const QColor& color,
                      double blurRadius, qreal dpr)
{
    const QFontMetricsF metrics(font);
    const int pad = GlowRenderer::padding(blurRadius);
    // The painter lives in its own block so that it has finished with the mask before glowOf reads
    // it. Black serves only as an opaque pen, since the mask stores alpha alone.
    QImage mask = emptyMask(GlowRenderer::size(text, font, blurRadius), dpr);
    {
        QPainter painter(&mask);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.scale(dpr, dpr);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QPointF(pad, pad + metrics.ascent()), text);
    }
    return glowOf(mask, color, blurRadius, dpr);
}

} // namespace

// Three sigmas, rounded up: radius 10 gives ceil(18.8) = 19, which covers the 5 + 6 + 6 pixels the
// three boxes can spread at ratio 1. Radius 0 gives no margin.
int GlowRenderer::padding(double blurRadius)
{
    return int(std::ceil(3.0 * sigmaFor(blurRadius)));
}

QSizeF GlowRenderer::size(const QString& text, const QFont& font, double blurRadius)
{
    const QFontMetricsF metrics(font);
    const int pad = padding(blurRadius);
    return {std::ceil(metrics.horizontalAdvance(text)) + 2 * pad,
            std::ceil(metrics.height()) + 2 * pad};
}

QImage GlowRenderer::render(const QString& text, const QFont& font, const QColor& color,
                            double blurRadius, qreal devicePixelRatio)
{
    static QHash<QString, QImage> cache;
    // Everything that alters the picture has to be in the key, or one look would be served for
    // another. Entries are never evicted, and a hit shares its pixels with the cached image.
    const QString key = QStringLiteral("%1|%2|%3|%4|%5")
                            .arg(text, font.toString(), color.name(QColor::HexArgb))
                            .arg(blurRadius)
                            .arg(devicePixelRatio);
    auto found = cache.constFind(key);
    if (found != cache.constEnd())
        return *found;
    QImage glow = renderUncached(text, font, color, blurRadius, devicePixelRatio);
    cache.insert(key, glow);
    return glow;
}

QImage GlowRenderer::renderDisc(double diameter, const QColor& color, double blurRadius,
                                qreal devicePixelRatio)
{
    const int pad = padding(blurRadius);
    const double side = std::ceil(diameter) + 2 * pad;
    // Centred, for a disc sized in device pixels (the REC dot's) that is no
    // whole number of logical ones.
    const double inset = pad + (std::ceil(diameter) - diameter) / 2;
    QImage mask = emptyMask(QSizeF(side, side), devicePixelRatio);
    {
        QPainter painter(&mask);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(devicePixelRatio, devicePixelRatio);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawEllipse(QRectF(inset, inset, diameter, diameter));
    }
    return glowOf(mask, color, blurRadius, devicePixelRatio);
}
