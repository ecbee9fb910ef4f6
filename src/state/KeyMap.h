#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <optional>

// What keys mean on the screen: the window's shortcut keys and the keys that
// work a focused control, each rule in one table. Keys are Qt::Key values,
// the logical key of the present layout, so a letter is the same key in
// either case.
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

    // Page Up, Page Down, Home and End on a focused list or scale: a step
    // towards the top of a list (the high end of a scale), one towards its
    // bottom (low end), and either end.
    enum class Step
    {
        Up,
        Down,
        Start,
        End,
    };
    Q_ENUM(Step)

    using QObject::QObject;

    // The operation of a key going down; nothing for any other key, and
    // nothing for the repeats of a held key, so that holding it acts once.
    static std::optional<Operation> operationFor(int key, bool autoRepeat);
    // One of the window's shortcut keys, whatever the event.
    static bool isShortcut(int key);
    // Return and Enter press a focused button or play a focused row.
    static bool activates(int key);
    // The step of a key on a focused list or scale; nothing for any other
    // key: the arrows stay the window's.
    static std::optional<Step> stepFor(int key);
    // Where a step takes a slider standing at level, within 0 to 1: a tenth
    // of the range per page, Home and End to either end.
    static double sliderTarget(Step step, double level);
    // Where a step takes the bass control standing at level: one level per
    // page, Home off, End the strongest.
    static int bassTarget(Step step, int level);
    // The key that likes or unlikes the song of a focused list row. No
    // shortcut: it means nothing anywhere else.
    static bool likesRow(int key);

    Q_INVOKABLE double sliderTargetOf(KeyMap::Step step, double level) const
    {
        return sliderTarget(step, level);
    }
    Q_INVOKABLE int bassTargetOf(KeyMap::Step step, int level) const
    {
        return bassTarget(step, level);
    }
    Q_INVOKABLE bool likesRowOf(int key) const { return likesRow(key); }
};
