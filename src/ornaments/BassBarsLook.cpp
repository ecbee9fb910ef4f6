#include "ornaments/BassBarsLook.h"

#include "theme/Theme.h"

#include <QVariant>

namespace {

QColor role(const char* name)
{
    static const Theme theme;
    return theme.property(name).value<QColor>();
}

} // namespace

bool BassBarsLook::isLit(int bar, int level)
{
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
