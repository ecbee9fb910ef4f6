/*
 * Turns key codes into player operations and slider steps, and steps into new levels. Two constant
 * tables are searched by one lookup, where an empty answer means the key has no entry. A step
 * found by stepFor is the input sliderTarget and bassTarget take with the current level. Nothing
 * is stored here, so applying a result is left to the caller.
 */
#include "state/KeyMap.h"

#include "settings/SettingRanges.h"

#include <Qt>

#include <algorithm>
#include <array>
#include <utility>

namespace {

using Operation = KeyMap::Operation;

// The count must match the rows: a larger one would add entries with key 0 that a lookup could
// match.
constexpr std::array<std::pair<int, Operation>, 7> kKeys = {{
    {Qt::Key_Space, Operation::TogglePlay},
    {Qt::Key_Right, Operation::Next},
    {Qt::Key_Left, Operation::Previous},
    {Qt::Key_Up, Operation::VolumeUp},
    {Qt::Key_Down, Operation::VolumeDown},
    {Qt::Key_S, Operation::ToggleShuffle},
    {Qt::Key_R, Operation::CycleRepeat},
}};

constexpr std::array<std::pair<int, KeyMap::Step>, 4> kSteps = {{
    {Qt::Key_PageUp, KeyMap::Step::Up},
    {Qt::Key_PageDown, KeyMap::Step::Down},
    {Qt::Key_Home, KeyMap::Step::Start},
    {Qt::Key_End, KeyMap::Step::End},
}};

constexpr double kSliderPage = 0.1;

template <typename Value, std::size_t N>
std::optional<Value> lookUp(const std::array<std::pair<int, Value>, N>& table, int key)
{
    const auto found = std::find_if(table.cbegin(), table.cend(),
                                    [key](const auto& entry) { return entry.first == key; });
    if (found == table.cend())
        return std::nullopt;
    return found->second;
}

} // namespace

std::optional<KeyMap::Operation> KeyMap::operationFor(int key, bool autoRepeat)
{
    // A held key acts once per press, volume keys included.
    if (autoRepeat)
        return std::nullopt;
    return lookUp(kKeys, key);
}

bool KeyMap::isShortcut(int key)
{
    // Passing false lets the table alone decide, so a shortcut key counts as one even while it
    // repeats.
    return operationFor(key, false).has_value();
}

bool KeyMap::activates(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

std::optional<KeyMap::Step> KeyMap::stepFor(int key)
{
    return lookUp(kSteps, key);
}

double KeyMap::sliderTarget(Step step, double level)
{
    switch (step) {
    case Step::Up:
        // Clamping shortens the last step: 0.95 goes to 1.0, not 1.05.
        return std::clamp(level + kSliderPage, 0.0, 1.0);
    case Step::Down:
        return std::clamp(level - kSliderPage, 0.0, 1.0);
    case Step::Start:
        return 0.0;
    case Step::End:
        break;
    }
    return 1.0;
}

int KeyMap::bassTarget(Step step, int level)
{
    switch (step) {
    case Step::Up:
        // Level 10 stays at 10.
        return clampedBass(level + 1);
    case Step::Down:
        return clampedBass(level - 1);
    case Step::Start:
        return 0;
    case Step::End:
        break;
    }
    return kBassLevelMax;
}

bool KeyMap::likesRow(int key)
{
    return key == Qt::Key_L;
}
