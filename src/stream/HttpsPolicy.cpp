/*
 * Builds the requests for a song's host and puts their failures into words. deploymentTrust gives
 * TLS settings that request can attach, along with the redirect limits. Once a reply has ended,
 * refusedHop and failure read the same error codes, so a redirect that one calls refused the other
 * words as refused. issuerUnknown sorts handshake errors gathered by the caller. Nothing is kept
 * between calls.
 */
#include "stream/HttpsPolicy.h"

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QList>
#include <QNetworkReply>
#include <QSslCertificate>

namespace {

QString hop(const QNetworkReply* reply)
{
    // Location may be a relative path, so it is resolved against the address that answered with
    // it.
    const QUrl target = reply->header(QNetworkRequest::LocationHeader).toUrl();
    return QStringLiteral("%1 to %2")
        .arg(HttpsPolicy::status(reply))
        .arg(reply->url().resolved(target).toDisplayString());
}

} // namespace

QSslConfiguration HttpsPolicy::deploymentTrust(const QString& caFile)
{
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    if (!caFile.isEmpty())
        tls.setCaCertificates(QSslCertificate::fromPath(caFile));
    return tls;
}

bool HttpsPolicy::issuerUnknown(const QList<QSslError>& errors)
{
    // all_of holds for an empty list, so having no errors must be ruled out first. One other
    // error, such as an expired certificate, makes the answer false, since more roots would not
    // mend it.
    return !errors.isEmpty() && std::all_of(errors.cbegin(), errors.cend(), [](const QSslError& e) {
        switch (e.error()) {
        case QSslError::UnableToGetIssuerCertificate:
        case QSslError::UnableToGetLocalIssuerCertificate:
        case QSslError::UnableToVerifyFirstCertificate:
        case QSslError::SelfSignedCertificateInChain:
            return true;
        default:
            return false;
        }
    });
}

QString HttpsPolicy::trustProblem(const QString& caFile)
{
    if (caFile.isEmpty())
        return {};
    QFile ca(caFile);
    const QByteArray text = ca.open(QIODevice::ReadOnly) ? ca.readAll() : QByteArray();
    QString why;
    // Checked after the read, so that a failure to open and a failure to read both give the file's
    // own error; an empty or unrelated file falls to the next test.
    if (ca.error() != QFileDevice::NoError)
        why = ca.errorString();
    else if (QSslCertificate::fromData(text).isEmpty())
        why = QStringLiteral("it holds no certificate");
    else
        return {};
    return QStringLiteral("TAVRO FM cannot play music: the song server's certificate file %1 "
                          "cannot be read (%2).")
        .arg(QDir::toNativeSeparators(caFile), why);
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
    // 0 when no HTTP status has arrived, as the missing attribute converts to 0.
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
