#pragma once

#include <QList>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QSslError>
#include <QString>
#include <QUrl>

class QNetworkReply;

// How the program asks a song's host for anything: the way a browser would
// that never gives up HTTPS. Redirects are followed to another HTTPS host,
// port or path, up to kMaxHops hops, each hop's certificate checked for its
// own host name; a hop to plain HTTP or to any other scheme, or one hop too
// many, is refused by Qt Network before anything is fetched from its target.
// Loops are the asker's to notice (QNetworkReply::redirected).
class HttpsPolicy
{
public:
    static constexpr int kMaxHops = 5;

    // What a deployment trusts first: its own CA alone when it names one
    // (empty for none), else Qt's default, which looks up the system's roots
    // one by one as handshakes need them.
    static QSslConfiguration deploymentTrust(const QString& caFile);
    // Whether a handshake failed only because no trusted root was found for
    // the chain, which a wider store of roots could mend.
    static bool issuerUnknown(const QList<QSslError>& errors);
    // Why caFile cannot serve as the deployment's CA, naming it; empty when
    // it can, or when there is none.
    static QString trustProblem(const QString& caFile);

    static QNetworkRequest request(const QUrl& url, const QSslConfiguration& tls);
    static int status(const QNetworkReply* reply);
    // Why a reply ended with an error, naming the hop of a refused redirect.
    static QString failure(const QNetworkReply* reply);
    // Whether the reply's error is a redirect the policy refused.
    static bool refusedHop(const QNetworkReply* reply);
    // The words for a redirect from reply back to a place already visited.
    static QString loop(const QNetworkReply* reply, const QUrl& target);
};
