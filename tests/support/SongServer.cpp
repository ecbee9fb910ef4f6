/*
 * Drives a shell script that starts and stops the song server, and builds the addresses of its
 * songs. The port is picked once, in the constructor, so addresses are known before start and stay
 * the same when a test stops the server and starts it again. The state folder ties a stop to its
 * start: both hand the script the same path.
 */
#include "support/SongServer.h"

#include "catalogue/UriComponent.h"

#include <QProcess>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Port 0 in the zeroed address lets the kernel choose a free one, which getsockname reads back;
// closing the socket gives it up for the server to bind.
int freeLoopbackPort()
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    bind(fd, reinterpret_cast<sockaddr*>(&address), length);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

QString script()
{
    return QStringLiteral(TAVRO_SOURCE_DIR "/deploy/demo/server.sh");
}

} // namespace

QString mediaPath(const QString& relative)
{
    return QStringLiteral(TAVRO_MEDIA_DIR "/") + relative;
}

SongServer::SongServer(QString songsDir, QString certificate)
    : m_songsDir(std::move(songsDir)), m_certificate(std::move(certificate)),
      m_port(freeLoopbackPort())
{
}

SongServer::~SongServer()
{
    stop(true);
}

bool SongServer::start()
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(script(), {QStringLiteral("start"), QString::number(m_port), m_songsDir,
                             mediaPath(QStringLiteral("demo/tls")), m_state.path(), m_certificate});
    // The script itself has to end, with code 0, within 30 s.
    m_running = process.waitForFinished(30000) && process.exitCode() == 0;
    return m_running;
}

void SongServer::stop(bool now)
{
    // After a stop by the test, the destructor's own call does nothing.
    if (!m_running)
        return;
    QStringList arguments{QStringLiteral("stop"), m_state.path()};
    if (now)
        arguments.append(QStringLiteral("now"));
    QProcess::execute(script(), arguments);
    m_running = false;
}

QString SongServer::baseUrl() const
{
    return QStringLiteral("https://127.0.0.1:%1/songs/").arg(m_port);
}

QString SongServer::url(const QString& file) const
{
    return baseUrl() + encodeUriComponent(file);
}

QString SongServer::accessLog() const
{
    return m_state.filePath(QStringLiteral("access.log"));
}

QString SongServer::caFile()
{
    return mediaPath(QStringLiteral("demo/tls/ca.pem"));
}
