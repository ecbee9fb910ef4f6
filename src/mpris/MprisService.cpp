/*
 * Exports the adaptors on one object path, then claims a bus name for them. The order matters: the
 * object is registered before any name, so a client that sees the name appear can call it straight
 * away. m_serviceName records the outcome and stays empty if either step fails.
 */
#include "mpris/MprisService.h"

#include "mpris/MprisPlayer.h"
#include "mpris/MprisRoot.h"

#include <QCoreApplication>

const QString MprisService::kServiceName = QStringLiteral("org.mpris.MediaPlayer2.tavro_fm");
const QString MprisService::kObjectPath = QStringLiteral("/org/mpris/MediaPlayer2");

MprisService::MprisService(PlayerScreenState& state, QWindow* window, const QDBusConnection& bus,
                           QObject* parent)
    : QObject(parent), m_bus(bus)
{
    if (!m_bus.isConnected())
        return;
    new MprisRoot(this, window);
    new MprisPlayer(this, state, m_bus, kObjectPath);
    if (!m_bus.registerObject(kObjectPath, this, QDBusConnection::ExportAdaptors))
        return;
    // A second running copy takes the per-instance name the MPRIS convention
    // gives for this case, so both stay reachable.
    const QString instanceName =
        kServiceName + QStringLiteral(".instance%1").arg(QCoreApplication::applicationPid());
    // With the plain name held elsewhere, process 4321 ends up as
    // org.mpris.MediaPlayer2.tavro_fm.instance4321.
    for (const QString& name : {kServiceName, instanceName}) {
        if (m_bus.registerService(name)) {
            m_serviceName = name;
            return;
        }
    }
    m_bus.unregisterObject(kObjectPath);
}

MprisService::~MprisService()
{
    if (!m_serviceName.isEmpty())
        m_bus.unregisterService(m_serviceName);
    if (m_bus.isConnected())
        m_bus.unregisterObject(kObjectPath);
}
