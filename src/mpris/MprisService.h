#pragma once

#include <QDBusConnection>
#include <QObject>

class PlayerScreenState;
class QWindow;

// Puts the player on the desktop's session bus for media keys and desktop
// players' controls (MPRIS). Without a bus, or with the names taken, the
// program runs on without it and says nothing.
class MprisService : public QObject
{
    Q_OBJECT

public:
    static const QString kServiceName;
    static const QString kObjectPath;

    MprisService(PlayerScreenState& state, QWindow* window,
                 const QDBusConnection& bus = QDBusConnection::sessionBus(),
                 QObject* parent = nullptr);
    ~MprisService() override;

    // The bus name taken, empty when the service is not on a bus.
    const QString& serviceName() const { return m_serviceName; }

private:
    QDBusConnection m_bus;
    QString m_serviceName;
};
