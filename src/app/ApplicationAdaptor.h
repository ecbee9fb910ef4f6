#pragma once

#include <QDBusAbstractAdaptor>
#include <QVariantMap>

class SingleInstance;

// The running copy as a desktop, or a second start of the program, reaches
// it on the session bus (org.freedesktop.Application): Activate brings its
// window forward.
class ApplicationAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")

public:
    explicit ApplicationAdaptor(SingleInstance* instance);

public slots:
    // platform_data: the caller's launch tokens ("desktop-startup-id",
    // "activation-token"), when it has any.
    void Activate(const QVariantMap& platformData);

private:
    SingleInstance* m_instance;
};
