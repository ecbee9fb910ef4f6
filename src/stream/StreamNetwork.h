#pragma once

#include <QSslConfiguration>
#include <QString>
#include <QThread>

#include <optional>

class QNetworkAccessManager;

// The thread on which every song's bytes are fetched, never the GUI's, with
// the one network access manager all songs share, so that a connection to
// the song host is kept and used again from song to song. The trusted
// certificates are read there when the first song asks for them: parsing
// the system store takes about half a second, which a start-up should not
// pay.
class StreamNetwork
{
public:
    // caFile: trusted besides the system store; empty for none.
    explicit StreamNetwork(QString caFile);
    // Ends the thread; every reader made on it must be gone before.
    ~StreamNetwork();

    QThread* thread() { return &m_thread; }

    // Only on the network thread.
    QNetworkAccessManager& manager();
    const QSslConfiguration& tls();

private:
    const QString m_caFile;
    QThread m_thread;
    QNetworkAccessManager* m_manager = nullptr; // deleted as the thread ends
    std::optional<QSslConfiguration> m_tls;
};
