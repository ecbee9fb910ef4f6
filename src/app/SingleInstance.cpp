#include "app/SingleInstance.h"

#include "app/ApplicationAdaptor.h"

#include <QDBusMessage>

#include <cstdio>

const QString SingleInstance::kServiceName = QStringLiteral("fm.tavro.player");
const QString SingleInstance::kObjectPath = QStringLiteral("/fm/tavro/player");

SingleInstance::SingleInstance(const QDBusConnection& bus, QObject* parent)
    : QObject(parent), m_bus(bus)
{
    new ApplicationAdaptor(this);
}

SingleInstance::~SingleInstance()
{
    if (!m_holdsName)
        return;
    m_bus.unregisterService(kServiceName);
    m_bus.unregisterObject(kObjectPath);
}

bool SingleInstance::handedOver(const LaunchTokens& launch)
{
    if (!m_bus.isConnected() || takeName())
        return false;
    QDBusMessage activate = QDBusMessage::createMethodCall(
        kServiceName, kObjectPath, QStringLiteral("org.freedesktop.Application"),
        QStringLiteral("Activate"));
    activate << launch.platformData();
    // No window is up yet to stall: waiting is what a start does anyway.
    const QDBusMessage reply = m_bus.call(activate);
    if (reply.type() == QDBusMessage::ReplyMessage)
        return true;
    // The copy that held the name may have ended in between.
    if (!takeName())
        std::fprintf(stderr, "TAVRO FM is running already but does not answer (%s).\n",
                     qPrintable(reply.errorMessage()));
    return false;
}

bool SingleInstance::takeName()
{
    // The object before the name: a start that finds the name taken can
    // reach it at once.
    m_bus.registerObject(kObjectPath, this, QDBusConnection::ExportAdaptors);
    m_holdsName = m_bus.registerService(kServiceName);
    if (!m_holdsName)
        m_bus.unregisterObject(kObjectPath);
    return m_holdsName;
}

void SingleInstance::activate(const LaunchTokens& launch)
{
    launch.raise(m_window);
}
