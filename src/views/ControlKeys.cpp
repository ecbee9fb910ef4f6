#include "views/ControlKeys.h"

#include "player/KeyMap.h"

#include <Qt>

#include <algorithm>

namespace {

constexpr double kSliderPage = 0.1;

} // namespace

bool ControlKeys::activates(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool ControlKeys::isShortcut(int key)
{
    return KeyMap::operationFor(key, false).has_value();
}

double ControlKeys::sliderTarget(int key, double level)
{
    switch (key) {
    case Qt::Key_PageUp:
        return std::clamp(level + kSliderPage, 0.0, 1.0);
    case Qt::Key_PageDown:
        return std::clamp(level - kSliderPage, 0.0, 1.0);
    case Qt::Key_Home:
        return 0.0;
    case Qt::Key_End:
        return 1.0;
    default:
        return -1.0;
    }
}
