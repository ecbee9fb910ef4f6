#pragma once

#include <QNetworkRequest>
#include <QSslConfiguration>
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

    // The system store and caFile (empty for none) as one configuration.
    // Parsing the system store takes about half a second: call it on a
    // worker.
    static QSslConfiguration readTrust(const QString& caFile);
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
