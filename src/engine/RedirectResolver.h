#pragma once

#include "stream/HttpsPolicy.h"

#include <QFutureWatcher>
#include <QHash>
#include <QNetworkAccessManager>
#include <QObject>
#include <QSslConfiguration>
#include <QUrl>

#include <functional>

class QNetworkReply;

// Asks a song's server where an address leads now, following its redirects
// the way a browser would that never gives up HTTPS: to another HTTPS host,
// port or path, up to kMaxHops hops, each hop's certificate checked for its
// own host name against the system store and the deployment's CA. A hop to
// plain HTTP or to any other scheme, a loop or one hop too many is refused
// before anything is fetched from its target. Runs on the GUI thread
// without blocking it (Qt Network does the work on its own thread). The
// trusted certificates are read on a worker when the first address is asked
// for: parsing the system store takes about half a second, which a station
// that never redirects should not pay at start-up.
class RedirectResolver : public QObject
{
    Q_OBJECT

public:
    static constexpr int kMaxHops = HttpsPolicy::kMaxHops;

    struct Result
    {
        QUrl location;   // where the chain ends; empty when it was refused
        int hops = 0;    // redirects followed
        QString refusal; // why not, naming the hop (status and target)
    };
    using Then = std::function<void(const Result& result)>;

    // caFile: trusted besides the system store; empty for none.
    explicit RedirectResolver(const QString& caFile, QObject* parent = nullptr);
    ~RedirectResolver() override;

    // Asks where address leads; then runs once with the answer, never after
    // this object is gone. A later ask for the same purpose replaces an
    // earlier one that has not been answered (its then never runs).
    void resolve(int purpose, const QUrl& address, Then then);
    void cancel(int purpose);

private:
    struct Asked
    {
        QNetworkReply* reply = nullptr; // none yet while the trust is read
        Then then;
        QList<QUrl> visited; // the address asked for first
    };

    void readTrust();
    void onTrustRead();
    void send(int purpose);
    void onMetaData(int purpose);
    void onRedirected(int purpose, const QUrl& target);
    void onFinished(int purpose);
    void answer(int purpose, const Result& result);

    QString m_caFile;
    QNetworkAccessManager m_network;
    enum class Trust
    {
        Unread,
        Reading,
        Read,
    };
    Trust m_trustState = Trust::Unread;
    QFutureWatcher<QSslConfiguration> m_trust;
    QSslConfiguration m_tls;
    QHash<int, Asked> m_asked;
};
