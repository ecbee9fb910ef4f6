/*
 * Gives the desktop the program's fixed names and raises or closes its window; once that window is
 * destroyed, both requests do nothing.
 */
#include "mpris/MprisRoot.h"

#include "mpris/LaunchTokens.h"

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
    LaunchTokens().raise(m_window);
}

void MprisRoot::Quit()
{
    if (m_window)
        m_window->close();
}
