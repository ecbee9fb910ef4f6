#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// What a key does to the control that has the keyboard focus. The window's
// shortcuts have acted on every key before a control sees it, so a control
// takes the shortcut keys and does nothing with them: nothing acts twice.
class ControlKeys : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // Return and Enter press a focused button or play a focused row.
    static bool activates(int key);
    static bool isShortcut(int key);
    // Where Page Up/Down (a tenth of the range) and Home/End take a slider
    // standing at level, within 0 to 1; -1 for any other key.
    static double sliderTarget(int key, double level);

    Q_INVOKABLE bool activatesKey(int key) const { return activates(key); }
    Q_INVOKABLE bool isShortcutKey(int key) const { return isShortcut(key); }
    Q_INVOKABLE double sliderTargetOf(int key, double level) const
    {
        return sliderTarget(key, level);
    }
};
