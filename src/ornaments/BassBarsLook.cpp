/*
 * Works out bar colours from theme roles, the bar's number and the level. fill() and border() give
 * the colours to lay on; shownFill() and shownBorder() paint them over a backdrop with a real
 * QPainter on a one-pixel image, so the result carries the painter's own rounding. The border
 * variant paints the fill first, since the border lies on top of it.
 */
#include "ornaments/BassBarsLook.h"

#include "theme/Theme.h"

#include <QImage>
#include <QPainter>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace {

QColor role(const char* name)
{
    static const Theme theme;
    return theme.property(name).value<QColor>();
}

// The colour the layers come to, each painted over the last on the backdrop.
QColor blended(const QColor& backdrop, std::initializer_list<QColor> layers)
{
    QImage pixel(1, 1, QImage::Format_RGB32);
    pixel.fill(backdrop);
    QPainter painter(&pixel);
    for (const QColor& layer : layers)
        painter.fillRect(QRect(0, 0, 1, 1), layer);
    painter.end();
    return pixel.pixelColor(0, 0);
}

} // namespace

bool BassBarsLook::isLit(int bar, int level)
{
    // Bars count from 1, so level 0 lights none and level 3 lights bars 1 to 3.
    return bar <= level;
}

double BassBarsLook::litFillOpacity(int bar)
{
    // Stronger to the right: 0.22 for bar 1 up to 0.85 for bar 10.
    return 0.15 + 0.07 * bar;
}

QColor BassBarsLook::fill(int bar, int level)
{
    if (isLit(bar, level))
        return Theme::tint(role("accent"), litFillOpacity(bar));
    return role("unlit");
}

QColor BassBarsLook::border(int bar, int level)
{
    return Theme::tint(role(isLit(bar, level) ? "accent" : "rule"), 0.5);
}

QColor BassBarsLook::shownFill(int bar, int level, const QColor& backdrop)
{
    return blended(backdrop, {fill(bar, level)});
}

QColor BassBarsLook::shownBorder(int bar, int level, const QColor& backdrop, double strength)
{
    QColor shade = border(bar, level);
    shade.setAlphaF(float(shade.alphaF() * strength));
    return blended(backdrop, {fill(bar, level), shade});
}

int BassBarsLook::barAt(double x, int slotWidth)
{
    // In slots of 20, x = 45 gives floor(2.25) + 1 = bar 3; x = -5 gives 0, clamped to 1.
    return std::clamp(int(std::floor(x / slotWidth)) + 1, 1, barCount());
}
