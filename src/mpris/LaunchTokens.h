#pragma once

#include <QString>
#include <QVariantMap>

class QWindow;

// What a launcher hands the program it starts so that its window may take
// the keyboard: the startup notification id (X11) and the activation token
// (Wayland). A second start passes its own on to the running copy, whose
// window then comes forward as if it had just been started.
struct LaunchTokens
{
    QString startupId;       // DESKTOP_STARTUP_ID
    QString activationToken; // XDG_ACTIVATION_TOKEN

    // Read before the Qt application object: its platform plugin takes
    // them from the environment for the first window.
    static LaunchTokens fromEnvironment();
    // As org.freedesktop.Application's Activate carries them.
    static LaunchTokens fromPlatformData(const QVariantMap& data);
    QVariantMap platformData() const;

    // Shows window, out of its minimised state, in front, with the keyboard.
    void raise(QWindow* window) const;
};
