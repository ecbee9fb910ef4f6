#pragma once

#include <QDBusAbstractAdaptor>
#include <QPointer>
#include <QStringList>
#include <QWindow>

// The desktop's view of the program as a whole (org.mpris.MediaPlayer2):
// its name, its .desktop file, and raising or closing its window.
class MprisRoot : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")

    Q_PROPERTY(bool CanQuit READ canQuit)
    Q_PROPERTY(bool CanRaise READ canRaise)
    Q_PROPERTY(bool HasTrackList READ hasTrackList)
    Q_PROPERTY(QString Identity READ identity)
    Q_PROPERTY(QString DesktopEntry READ desktopEntry)
    Q_PROPERTY(QStringList SupportedUriSchemes READ supportedUriSchemes)
    Q_PROPERTY(QStringList SupportedMimeTypes READ supportedMimeTypes)

public:
    // window may be null (no window to raise or close).
    MprisRoot(QObject* host, QWindow* window);

    bool canQuit() const { return m_window != nullptr; }
    bool canRaise() const { return m_window != nullptr; }
    bool hasTrackList() const { return false; }
    QString identity() const;
    QString desktopEntry() const;
    // The catalogue is fixed: nothing can be opened from outside.
    QStringList supportedUriSchemes() const { return {}; }
    QStringList supportedMimeTypes() const { return {}; }

public slots:
    void Raise();
    // Closing the window ends the program the same way the user does.
    void Quit();

private:
    QPointer<QWindow> m_window;
};
