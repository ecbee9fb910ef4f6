#pragma once

#include <QString>

class QWindow;

// X11's part of bringing a window forward for a later launch: the window
// manager is asked to activate it with the time of that launch, taken from
// its startup notification id, so that focus stealing prevention weighs the
// listener's click rather than the window's last event; and the launch's
// busy feedback is ended, as a new window's first showing would.
class X11Launch
{
public:
    // Does nothing off X11 or without an id.
    static void activate(QWindow* window, const QString& startupId);

    // The "_TIME<n>" a launcher ends its id with; 0 (any time) without one.
    static quint32 launchTime(const QString& startupId);
    // The message that ends a launch, as the desktop's startup-notification
    // protocol spells it (the id quoted, '"' and '\' escaped).
    static QByteArray removeMessage(const QString& startupId);
};
