#include "player/KeyMap.h"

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
