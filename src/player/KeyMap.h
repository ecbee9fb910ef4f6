#pragma once

#include <optional>

// What the screen's shortcut keys do. Keys are Qt::Key values, the logical
// key of the present layout, so a letter is the same key in either case.
class KeyMap
{
public:
    enum class Operation
    {
        TogglePlay,
        Next,
        Previous,
        VolumeUp,
        VolumeDown,
        ToggleShuffle,
        CycleRepeat,
    };

    // The operation of a key going down; nothing for any other key, and
    // nothing for the repeats of a held key, so that holding it acts once.
    static std::optional<Operation> operationFor(int key, bool autoRepeat);
};
