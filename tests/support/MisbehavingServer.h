#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A song server that misbehaves on purpose (misbehaving_server.py): HTTPS on
// a loopback port with the trusted test certificate, each request path naming
// one misbehaviour (see the script), and beside it a plain-HTTP server that
// the misbehaviours point at and that must never be asked for anything.
class MisbehavingServer
{
public:
    // options go to the script as they are (--away-seconds 20).
    explicit MisbehavingServer(QString songsDir, QStringList options = {});
    ~MisbehavingServer();

    bool start();

    // https://127.0.0.1:PORT/<behaviour>/<file>
    QString url(const QString& behaviour, const QString& file) const;
    // Requests (and, for the plain server, connections) each server has had.
    QStringList requests() const;
    QStringList plainRequests() const;

private:
    bool launch(QProcess& process, int& port, const QStringList& arguments);

    QString m_songsDir;
    QStringList m_options;
    QTemporaryDir m_state;
    QProcess m_server;
    QProcess m_plain;
    int m_port = 0;
    int m_plainPort = 0;
};
