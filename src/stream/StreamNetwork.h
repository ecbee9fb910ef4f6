#pragma once

#include <QList>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QString>
#include <QThread>

#include <functional>
#include <optional>

class QNetworkAccessManager;

// The thread on which every song's bytes are fetched, never the GUI's, with
// the one network access manager all songs share, so that a connection to
// the song host is kept and used again from song to song.
//
// A deployment with its own CA trusts that CA first, and the system's store
// as well only once a host's chain is found to need it: parsing the whole
// store takes a tenth of a second of a core or more, which every start would
// otherwise pay while the window is being drawn. Qt cannot look the system's
// roots up one by one beside a CA of the deployment's own.
class StreamNetwork
{
public:
    using SystemStore = std::function<QList<QSslCertificate>()>;

    // caFile: the deployment's CA; empty for none. systemStore: the
    // system's trusted roots (the real ones when not given).
    explicit StreamNetwork(QString caFile, SystemStore systemStore = {});
    // Ends the thread; every reader made on it must be gone before.
    ~StreamNetwork();

    QThread* thread() { return &m_thread; }

    // Only on the network thread.
    QNetworkAccessManager& manager();
    const QSslConfiguration& tls();
    // Adds the system's store to the deployment's CA, once. False when
    // there is nothing to add: it was added already, or there is no CA of
    // the deployment's own and the system's roots are looked up anyway.
    bool widenTrust();

private:
    const QString m_caFile;
    SystemStore m_systemStore;
    bool m_widened = false;
    QThread m_thread;
    QNetworkAccessManager* m_manager = nullptr; // deleted as the thread ends
    std::optional<QSslConfiguration> m_tls;
};
