#pragma once

#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

class PlayerScreenState;

// The one screen as the program composes it: Main.qml over the state object,
// which it reads and changes through as `screenState`. The program, the view
// tests and the benchmarks all put the screen up through this.
class PlayerScreen
{
public:
    // The bundled faces, the controls' style and the scene graph: once per
    // process, before the first screen.
    static void installLook();

    // Loads the screen over the state, which must outlive it. Once the first
    // frame is out, the state prepares its search.
    explicit PlayerScreen(PlayerScreenState& state);

    // Null when Main.qml did not load.
    QQuickWindow* window() const { return m_window; }

private:
    QQmlApplicationEngine m_qml;
    QPointer<QQuickWindow> m_window;
};
