#include "engine/RedirectResolver.h"

#include "stream/HttpsPolicy.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPromise>
#include <QThreadPool>

#include <memory>
#include <utility>

namespace {

// A server that accepts and then says nothing is given up on after this long.
constexpr int kTimeoutMs = 10000;

} // namespace

RedirectResolver::RedirectResolver(const QString& caFile, QObject* parent)
    : QObject(parent), m_caFile(caFile)
{
    m_network.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    connect(&m_trust, &QFutureWatcherBase::finished, this, &RedirectResolver::onTrustRead);
}

RedirectResolver::~RedirectResolver()
{
    for (const int purpose : m_asked.keys())
        cancel(purpose);
}

void RedirectResolver::resolve(int purpose, const QUrl& address, Then then)
{
    cancel(purpose);
    m_asked.insert(purpose, Asked{nullptr, std::move(then), {address}});
    if (m_trustState == Trust::Read)
        send(purpose);
    else
        readTrust();
}

void RedirectResolver::readTrust()
{
    if (m_trustState == Trust::Reading)
        return;
    m_trustState = Trust::Reading;
    auto promise = std::make_shared<QPromise<QSslConfiguration>>();
    m_trust.setFuture(promise->future());
    QThreadPool::globalInstance()->start([promise, caFile = m_caFile] {
        promise->start();
        promise->addResult(HttpsPolicy::readTrust(caFile));
        promise->finish();
    });
}

void RedirectResolver::onTrustRead()
{
    // tst_faults once saw this called with no result left to take,
    // and takeResult() crashed. The trust is taken once; an announcement after
    // that is ignored, and one without a result reads the trust here instead.
    if (m_trustState != Trust::Reading)
        return;
    QFuture<QSslConfiguration> read = m_trust.future();
    m_tls = read.resultCount() > 0 ? read.takeResult() : HttpsPolicy::readTrust(m_caFile);
    m_trustState = Trust::Read;
    for (const int purpose : m_asked.keys())
        send(purpose);
}

void RedirectResolver::send(int purpose)
{
    Asked& asked = m_asked[purpose];
    QNetworkRequest request = HttpsPolicy::request(asked.visited.first(), m_tls);
    request.setTransferTimeout(kTimeoutMs);
    // A GET of the first byte rather than a HEAD, which object stores refuse
    // on addresses signed for GET; it is dropped once the headers are in.
    request.setRawHeader("Range", "bytes=0-0");
    QNetworkReply* reply = m_network.get(request);
    asked.reply = reply;
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, purpose] { onMetaData(purpose); });
    connect(reply, &QNetworkReply::redirected, this,
            [this, purpose](const QUrl& target) { onRedirected(purpose, target); });
    connect(reply, &QNetworkReply::finished, this, [this, purpose] { onFinished(purpose); });
}

void RedirectResolver::cancel(int purpose)
{
    const Asked asked = m_asked.take(purpose);
    if (asked.reply == nullptr)
        return;
    asked.reply->disconnect(this);
    asked.reply->abort();
    asked.reply->deleteLater();
}

void RedirectResolver::onMetaData(int purpose)
{
    const Asked& asked = m_asked[purpose];
    const int status = HttpsPolicy::status(asked.reply);
    // Qt follows or refuses a redirect itself, and ends a refusal's short
    // body with an error.
    if (status < 200 || status >= 300)
        return;
    answer(purpose, {asked.reply->url(), int(asked.visited.size()) - 1, {}});
}

void RedirectResolver::onRedirected(int purpose, const QUrl& target)
{
    Asked& asked = m_asked[purpose];
    if (asked.visited.contains(target)) {
        answer(purpose, {{}, int(asked.visited.size()), HttpsPolicy::loop(asked.reply, target)});
        return;
    }
    asked.visited.append(target);
}

void RedirectResolver::onFinished(int purpose)
{
    const Asked& asked = m_asked[purpose];
    QNetworkReply* reply = asked.reply;
    const int hops = int(asked.visited.size()) - 1;
    answer(purpose, {{}, hops, HttpsPolicy::failure(reply)});
}

void RedirectResolver::answer(int purpose, const Result& result)
{
    const Then then = m_asked[purpose].then;
    cancel(purpose);
    then(result);
}
