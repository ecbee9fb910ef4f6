#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <optional>

// What keys mean on the screen: the window's shortcut keys and the keys that
// work a focused control. Keys are Qt::Key values, the logical key of the
// present layout, so a letter is the same key in either case.
class KeyMap : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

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

    using QObject::QObject;

    // The operation of a key going down; nothing for any other key, and
    // nothing for the repeats of a held key, so that holding it acts once.
    static std::optional<Operation> operationFor(int key, bool autoRepeat);
    // One of the window's shortcut keys, whatever the event.
    static bool isShortcut(int key);
    // Return and Enter press a focused button or play a focused row.
    static bool activates(int key);
    // Where Page Up/Down (a tenth of the range) and Home/End take a slider
    // standing at level, within 0 to 1; -1 for any other key.
    static double sliderTarget(int key, double level);
    // Where the same keys take the bass control standing at level: one level
    // per page, Home off, End the strongest; -1 for any other key. The arrows
    // stay the window's, as on the sliders.
    static int bassTarget(int key, int level);
    // The key that likes or unlikes the song of a focused list row. No
    // shortcut: it means nothing anywhere else.
    static bool likesRow(int key);

    Q_INVOKABLE double sliderTargetOf(int key, double level) const
    {
        return sliderTarget(key, level);
    }
    Q_INVOKABLE int bassTargetOf(int key, int level) const { return bassTarget(key, level); }
    Q_INVOKABLE bool likesRowOf(int key) const { return likesRow(key); }
};
