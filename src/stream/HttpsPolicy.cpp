#include "stream/HttpsPolicy.h"

#include <QList>
#include <QNetworkReply>
#include <QSslCertificate>

namespace {

QString hop(const QNetworkReply* reply)
{
    const QUrl target = reply->header(QNetworkRequest::LocationHeader).toUrl();
    return QStringLiteral("%1 to %2")
        .arg(HttpsPolicy::status(reply))
        .arg(reply->url().resolved(target).toDisplayString());
}

} // namespace

QSslConfiguration HttpsPolicy::readTrust(const QString& caFile)
{
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    QList<QSslCertificate> trusted = QSslConfiguration::systemCaCertificates();
    if (!caFile.isEmpty())
        trusted += QSslCertificate::fromPath(caFile);
    tls.setCaCertificates(trusted);
    return tls;
}

QNetworkRequest HttpsPolicy::request(const QUrl& url, const QSslConfiguration& tls)
{
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(kMaxHops);
    request.setSslConfiguration(tls);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("TAVRO FM"));
    return request;
}

int HttpsPolicy::status(const QNetworkReply* reply)
{
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

bool HttpsPolicy::refusedHop(const QNetworkReply* reply)
{
    switch (reply->error()) {
    case QNetworkReply::InsecureRedirectError:
    case QNetworkReply::ProtocolUnknownError:
    case QNetworkReply::TooManyRedirectsError:
        return true;
    default:
        return false;
    }
}

QString HttpsPolicy::failure(const QNetworkReply* reply)
{
    switch (reply->error()) {
    case QNetworkReply::InsecureRedirectError:
    case QNetworkReply::ProtocolUnknownError:
        return QStringLiteral("refused a hop off HTTPS: %1").arg(hop(reply));
    case QNetworkReply::TooManyRedirectsError:
        return QStringLiteral("refused more than %1 hops: %2").arg(kMaxHops).arg(hop(reply));
    default:
        return QStringLiteral("%1: %2").arg(reply->url().toDisplayString(), reply->errorString());
    }
}

QString HttpsPolicy::loop(const QNetworkReply* reply, const QUrl& target)
{
    return QStringLiteral("refused a loop: %1 back to %2")
        .arg(status(reply))
        .arg(target.toDisplayString());
}
