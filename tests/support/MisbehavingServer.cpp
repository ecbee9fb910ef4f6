/*
 * Runs one Python script twice, as a plain-HTTP server and as an HTTPS one, and lets a test ask
 * afterwards what reached each. start launches the plain one first, because the other is told its
 * port. Both log to files in a temporary folder, which the request lists read anew at each call.
 */
#include "support/MisbehavingServer.h"

#include "catalogue/UriComponent.h"
#include "support/SongServer.h"

#include <QFile>

namespace {

QString script()
{
    return QStringLiteral(TAVRO_SOURCE_DIR "/tests/support/misbehaving_server.py");
}

// A log that cannot be opened reads as no requests, and the newline that ends the last entry adds
// none.
QStringList linesOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void end(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.kill();
    process.waitForFinished(5000);
}

} // namespace

MisbehavingServer::MisbehavingServer(QString songsDir, QStringList options)
    : m_songsDir(std::move(songsDir)), m_options(std::move(options))
{
}

MisbehavingServer::~MisbehavingServer()
{
    // Ended here, ahead of the members' own destruction, which removes the folder the logs are in.
    end(m_server);
    end(m_plain);
}

// No port is passed in: the script tells it, so a line "port 40123" stores 40123 and ends the
// wait, while other lines are skipped. Ten seconds without output, or an exit, fails the launch.
bool MisbehavingServer::launch(QProcess& process, int& port, const QStringList& arguments)
{
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QStringLiteral("/usr/bin/python3"), QStringList{script()} + arguments);
    if (!process.waitForStarted(10000))
        return false;
    while (process.waitForReadyRead(10000)) {
        const QByteArray line = process.readLine().trimmed();
        if (line.startsWith("port ")) {
            port = line.mid(5).toInt();
            return port > 0;
        }
    }
    return false;
}

bool MisbehavingServer::start()
{
    const QString tls = mediaPath(QStringLiteral("demo/tls/"));
    return launch(m_plain, m_plainPort,
                  {QStringLiteral("--plain"), QStringLiteral("--songs"), m_songsDir,
                   QStringLiteral("--log"), m_state.filePath(QStringLiteral("plain.log"))}) &&
           launch(m_server, m_port,
                  QStringList{QStringLiteral("--songs"), m_songsDir, QStringLiteral("--log"),
                              m_state.filePath(QStringLiteral("server.log")),
                              QStringLiteral("--cert"), tls + QStringLiteral("server.pem"),
                              QStringLiteral("--key"), tls + QStringLiteral("server.key"),
                              QStringLiteral("--plain-port"), QString::number(m_plainPort)} +
                      m_options);
}

QString MisbehavingServer::url(const QString& behaviour, const QString& file) const
{
    // Only file is encoded; behaviour goes into the path as given.
    return QStringLiteral("https://127.0.0.1:%1/%2/%3")
        .arg(QString::number(m_port), behaviour, encodeUriComponent(file));
}

QStringList MisbehavingServer::requests() const
{
    return linesOf(m_state.filePath(QStringLiteral("server.log")));
}

QStringList MisbehavingServer::plainRequests() const
{
    return linesOf(m_state.filePath(QStringLiteral("plain.log")));
}
