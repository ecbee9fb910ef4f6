#pragma once

#include <QString>
#include <QTemporaryDir>

// A path under the generated media folder (songs, certificates).
QString mediaPath(const QString& relative);

// The real song server: a private nginx on a free loopback port, serving a
// folder of songs over HTTPS with one of the generated certificates.
class SongServer
{
public:
    explicit SongServer(QString songsDir = mediaPath(QStringLiteral("test/songs")),
                        QString certificate = QStringLiteral("server"));
    ~SongServer();

    bool start();
    // now: drop open connections at once, as a crash would.
    void stop(bool now = false);

    QString baseUrl() const;
    QString url(const QString& file) const;
    static QString caFile();
    int port() const { return m_port; }
    // nginx's log of every request it answered.
    QString accessLog() const;

private:
    QString m_songsDir;
    QString m_certificate;
    QTemporaryDir m_state;
    int m_port;
    bool m_running = false;
};
