#pragma once

#include "mpris/LaunchTokens.h"

#include <QDBusConnection>
#include <QObject>
#include <QPointer>
#include <QWindow>

// One running copy per user session. The first copy takes the program's
// name on the session bus; a later start finds it taken, asks that copy to
// bring its window forward with the later start's launch tokens, and ends,
// before it makes an audio engine or reads the preferences: two copies would
// each save their own likes over the other's. Without a session bus every
// start runs, and the preference file's lock keeps all but the first from
// writing it.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    static const QString kServiceName;
    static const QString kObjectPath;

    explicit SingleInstance(const QDBusConnection& bus = QDBusConnection::sessionBus(),
                            QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when another copy runs and has been asked to come forward: this
    // process should end. False when this is the first copy, and when the
    // one holding the name does not answer (it runs on, without the name;
    // the preference file's lock keeps it from writing).
    bool handedOver(const LaunchTokens& launch);
    // The window that an activation brings forward; it may come later than
    // the name, and until it does an activation has nothing to do.
    void setWindow(QWindow* window) { m_window = window; }
    void activate(const LaunchTokens& launch);

private:
    bool takeName();

    QDBusConnection m_bus;
    QPointer<QWindow> m_window;
    bool m_holdsName = false;
};
