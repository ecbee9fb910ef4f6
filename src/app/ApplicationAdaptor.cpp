/*
 * Passes a D-Bus activation on to the single instance, turning the caller's platform data into
 * launch tokens first.
 */
#include "app/ApplicationAdaptor.h"

#include "app/SingleInstance.h"

ApplicationAdaptor::ApplicationAdaptor(SingleInstance* instance)
    : QDBusAbstractAdaptor(instance), m_instance(instance)
{
}

void ApplicationAdaptor::Activate(const QVariantMap& platformData)
{
    m_instance->activate(LaunchTokens::fromPlatformData(platformData));
}
