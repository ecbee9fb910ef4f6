#include "state/KeyMap.h"

#include "settings/SettingRanges.h"

#include <Qt>

#include <algorithm>
#include <array>
#include <utility>

namespace {

using Operation = KeyMap::Operation;

constexpr std::array<std::pair<int, Operation>, 7> kKeys = {{
    {Qt::Key_Space, Operation::TogglePlay},
    {Qt::Key_Right, Operation::Next},
    {Qt::Key_Left, Operation::Previous},
    {Qt::Key_Up, Operation::VolumeUp},
    {Qt::Key_Down, Operation::VolumeDown},
    {Qt::Key_S, Operation::ToggleShuffle},
    {Qt::Key_R, Operation::CycleRepeat},
}};

constexpr double kSliderPage = 0.1;

} // namespace

std::optional<KeyMap::Operation> KeyMap::operationFor(int key, bool autoRepeat)
{
    if (autoRepeat)
        return std::nullopt;
    const auto found = std::find_if(kKeys.cbegin(), kKeys.cend(),
                                    [key](const auto& entry) { return entry.first == key; });
    if (found == kKeys.cend())
        return std::nullopt;
    return found->second;
}

bool KeyMap::isShortcut(int key)
{
    return operationFor(key, false).has_value();
}

bool KeyMap::activates(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

double KeyMap::sliderTarget(int key, double level)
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

int KeyMap::bassTarget(int key, int level)
{
    switch (key) {
    case Qt::Key_PageUp:
        return clampedBass(level + 1);
    case Qt::Key_PageDown:
        return clampedBass(level - 1);
    case Qt::Key_Home:
        return 0;
    case Qt::Key_End:
        return kBassLevelMax;
    default:
        return -1;
    }
}

bool KeyMap::likesRow(int key)
{
    return key == Qt::Key_L;
}
