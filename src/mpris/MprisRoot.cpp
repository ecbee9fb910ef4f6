#include "mpris/MprisRoot.h"

MprisRoot::MprisRoot(QObject* host, QWindow* window) : QDBusAbstractAdaptor(host), m_window(window)
{
}

QString MprisRoot::identity() const
{
    return QStringLiteral("TAVRO FM");
}

QString MprisRoot::desktopEntry() const
{
    return QStringLiteral("tavro-fm");
}

void MprisRoot::Raise()
{
    if (!m_window)
        return;
    m_window->show();
    m_window->raise();
    m_window->requestActivate();
}

void MprisRoot::Quit()
{
    if (m_window)
        m_window->close();
}
