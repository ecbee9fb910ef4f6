/*
 * Fetches one song over HTTPS into a StreamBuffer and keeps at it through outages. start leads to
 * request, whose reply passes through onMetaData and accept before pump moves its body on;
 * conclude decides whether the song is whole, asked on, tried again or given up. Failed tries go
 * through tryFailed, which sets m_retry by the pace of OutageWait. Seeks are noticed by comparing
 * m_seeks with the buffer's count, and replace the request under way. One reply at most is live,
 * since request drops the last one first.
 */
#include "stream/SongFetcher.h"

#include "stream/ContentRange.h"
#include "stream/HttpsPolicy.h"
#include "stream/MonotonicClock.h"
#include "stream/StreamBuffer.h"
#include "stream/StreamNetwork.h"

#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <algorithm>
#include <utility>

namespace {

Q_LOGGING_CATEGORY(lcReader, "tavro.engine", QtWarningMsg)

// Taken from Qt Network's buffer at a time.
constexpr qint64 kPiece = 64 * 1024;

qint64 lengthOf(const QNetworkReply* reply)
{
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    return length.isValid() ? length.toLongLong() : -1;
}

// Tells apart what was said; what was not said tells nothing.
bool differ(const QByteArray& before, const QByteArray& now)
{
    return !before.isEmpty() && !now.isEmpty() && before != now;
}

} // namespace

SongFetcher::SongFetcher(StreamNetwork& network, QUrl address, std::shared_ptr<StreamBuffer> buffer)
    : m_network(network), m_address(std::move(address)), m_location(m_address),
      m_buffer(std::move(buffer)), m_outage(monotonicMs), m_retry(this), m_silence(this)
{
    m_retry.setSingleShot(true);
    m_silence.setInterval(kSilenceTickMs);
    connect(&m_retry, &QTimer::timeout, this, &SongFetcher::retry);
    connect(&m_silence, &QTimer::timeout, this, &SongFetcher::onSilenceTick);
}

SongFetcher::~SongFetcher()
{
    // The callback holds this, so it is taken back before the object goes.
    m_buffer->setDemand({});
    drop();
}

void SongFetcher::start()
{
    // Queued, so that onDemand runs on this object's thread and not inside the buffer's call.
    m_buffer->setDemand(
        [this] { QMetaObject::invokeMethod(this, &SongFetcher::onDemand, Qt::QueuedConnection); });
    request();
}

void SongFetcher::holdTries(bool held)
{
    // Holding stops the timer but leaves a reply under way alone. Letting go during a wait tries
    // at once, without sitting out the rest of the delay.
    m_held = held;
    if (held)
        m_retry.stop();
    else if (m_waiting && m_reply == nullptr)
        retry();
}

void SongFetcher::request()
{
    drop();
    m_retry.stop();
    if (m_buffer->closed())
        return;
    // Read before wanted(), so that a seek landing between the two still shows as a changed count.
    m_seeks = m_buffer->seeks();
    const qint64 place = m_buffer->wanted();
    if (m_total >= 0 && place >= m_total) {
        answeredAgain();
        m_buffer->end();
        return;
    }
    // A host that answered a range wrongly is asked for the whole song.
    const bool through = m_waiting && m_outage.readsThrough();
    // m_at is the place of the next byte to hand on, m_skip how many must be thrown away before
    // it. For place 5000, a ranged try asks from 5000 and skips 0; reading through asks from 0 and
    // skips 5000.
    m_place = place;
    m_asked = through ? 0 : place;
    m_at = place;
    m_skip = place - m_asked;
    QNetworkRequest request = HttpsPolicy::request(m_location, m_network.tls());
    // Sent for byte 0 as well: a 206 to it shows that the host takes ranges.
    if (!through)
        request.setRawHeader("Range", "bytes=" + QByteArray::number(m_asked) + '-');
    // If-Range takes no weak validator, and a weak ETag starts with W/ and not with a quote, so
    // Last-Modified stands in. A host whose file has changed then answers with the whole of it
    // instead of a range.
    const QByteArray validator = m_etag.startsWith("\"") ? m_etag : m_modified;
    if (m_opened && m_asked > 0 && !validator.isEmpty())
        request.setRawHeader("If-Range", validator);
    qCDebug(lcReader).noquote() << "asking for" << m_location.toDisplayString() << "from byte"
                                << m_asked << (through ? "(reading through)" : "");
    m_reply = m_network.manager().get(request);
    m_reply->setReadBufferSize(kReplyBufferBytes);
    m_visited = {m_location};
    m_accepted = false;
    m_finished = false;
    m_certificateErrors.clear();
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &SongFetcher::onMetaData);
    connect(m_reply, &QNetworkReply::redirected, this, &SongFetcher::onRedirected);
    connect(m_reply, &QNetworkReply::readyRead, this, &SongFetcher::pump);
    // Gathered and not ignored, so the handshake still fails; conclude judges them.
    connect(m_reply, &QNetworkReply::sslErrors, this,
            [this](const QList<QSslError>& errors) { m_certificateErrors += errors; });
    connect(m_reply, &QNetworkReply::finished, this, [this] {
        m_finished = true;
        pump();
    });
    listen();
}

// The host's silence is counted from now.
void SongFetcher::listen()
{
    m_silentTicks = 0;
    m_silence.start();
}

void SongFetcher::drop()
{
    m_silence.stop();
    if (m_reply == nullptr)
        return;
    // abort can emit finished at once, which must not reach pump. The reply may also be the sender
    // of the signal being handled, so its deletion waits.
    m_reply->disconnect(this);
    m_reply->abort();
    m_reply->deleteLater();
    m_reply = nullptr;
}

void SongFetcher::onRedirected(const QUrl& target)
{
    if (m_visited.contains(target))
        fail(Failure::Refused, HttpsPolicy::loop(m_reply, target));
    else
        m_visited.append(target);
}

void SongFetcher::onMetaData()
{
    const int status = HttpsPolicy::status(m_reply);
    // Qt follows or refuses a redirect itself.
    if (m_accepted || status == 0 || (status >= 300 && status < 400))
        return;
    listen();
    m_outage.answered();
    // The remembered target of a redirect may stop serving the song. The first address is asked
    // once for a new one; m_refreshed bars a second round until an answer is accepted.
    if ((status == 403 || status == 410) && m_location != m_address && !m_refreshed) {
        qCInfo(lcReader).noquote() << status << "from" << m_location.toDisplayString() << "- asking"
                                   << m_address.toDisplayString() << "again";
        m_refreshed = true;
        m_location = m_address;
        request();
        return;
    }
    if (status == 200 || status == 206) {
        accept(status);
        return;
    }
    const QString why =
        QStringLiteral("%1 from %2").arg(status).arg(m_reply->url().toDisplayString());
    // These may pass, so they are tried again; another status, such as 404, ends the fetch.
    if (status == 408 || status == 416 || status == 429 || status >= 500)
        tryFailed(why);
    else
        fail(Failure::Missing, why);
}

void SongFetcher::accept(int status)
{
    const QByteArray etag = m_reply->rawHeader("ETag");
    const QByteArray modified = m_reply->rawHeader("Last-Modified");
    const qint64 length = lengthOf(m_reply);
    // In a 200 Content-Length is the whole song; in a 206 it is just the part, and the whole comes
    // from Content-Range.
    qint64 total = status == 200 ? length : -1;
    bool rightRange = true;
    if (status == 206) {
        const auto range = ContentRange::parse(m_reply->rawHeader("Content-Range"));
        rightRange = range && range->first == m_asked && (length < 0 || length == range->length());
        total = range ? range->total : -1;
    } else {
        // The host sends the song from its start whatever was asked.
        m_skip = m_place;
    }
    if (total < 0 && m_total >= 0 && status == 206)
        total = m_total;
    // Bytes of another file cannot follow those already delivered, so this ends the fetch, while a
    // wrong range below is tried again.
    if (m_delivered && !sameSong(etag, modified, total)) {
        fail(Failure::Changed, QStringLiteral("%1 now serves another file (%2 bytes, was %3)")
                                   .arg(m_reply->url().toDisplayString())
                                   .arg(total)
                                   .arg(m_total));
        return;
    }
    if (!rightRange || (m_total >= 0 && total >= 0 && total != m_total)) {
        tryFailed(QStringLiteral("%1 answered with the wrong range: %2")
                      .arg(m_reply->url().toDisplayString(),
                           QString::fromLatin1(m_reply->rawHeader("Content-Range"))));
        return;
    }
    if (!m_opened) {
        m_etag = etag;
        m_modified = modified;
    }
    if (total >= 0)
        m_total = total;
    m_location = m_reply->url();
    m_refreshed = false;
    m_accepted = true;
    if (!m_opened) {
        m_opened = true;
        m_buffer->open(m_total, status == 206 || m_reply->rawHeader("Accept-Ranges") == "bytes");
    }
}

bool SongFetcher::sameSong(const QByteArray& etag, const QByteArray& modified, qint64 total) const
{
    return !differ(m_etag, etag) && !differ(m_modified, modified) &&
           (m_total < 0 || total < 0 || total == m_total);
}

void SongFetcher::pump()
{
    if (m_reply == nullptr)
        return;
    if (m_buffer->seeks() != m_seeks) {
        request();
        return;
    }
    if (m_accepted && !takeBody())
        return;
    // A finished reply may still hold bytes the full buffer had no room for; a later onDemand
    // brings control back here until they are gone.
    if (m_finished && (!m_accepted || m_reply->bytesAvailable() == 0))
        conclude();
}

// Moves what has arrived into the buffer, as far as it has room; false when
// the request was replaced meanwhile.
bool SongFetcher::takeBody()
{
    bool took = false;
    while (m_reply->bytesAvailable() > 0) {
        if (m_skip > 0) {
            const qint64 skipped = m_reply->skip(m_skip);
            if (skipped <= 0)
                break;
            m_skip -= skipped;
            continue;
        }
        const qsizetype room = m_buffer->room();
        if (room == 0)
            break;
        const QByteArray bytes = m_reply->read(std::min<qint64>(room, kPiece));
        if (!m_buffer->append(m_at, bytes)) {
            if (m_buffer->seeks() != m_seeks)
                request(); // libmpv sought elsewhere
            else
                tryFailed(QStringLiteral("%1 sent more than the song's %2 bytes")
                              .arg(m_location.toDisplayString())
                              .arg(m_total));
            return false;
        }
        m_at += bytes.size();
        took = true;
    }
    if (m_buffer->room() == 0) {
        // Waiting for libmpv, not for the host.
        m_silence.stop();
    } else if (took || !m_silence.isActive()) {
        listen();
    }
    // Bytes in the buffer end the wait; a status alone does not.
    if (took) {
        m_delivered = true;
        answeredAgain();
    }
    return true;
}

void SongFetcher::answeredAgain()
{
    if (!m_waiting)
        return;
    m_waiting = false;
    m_outage.end();
    qCInfo(lcReader).noquote() << m_location.toDisplayString() << "answers again";
    emit waiting(false);
}

void SongFetcher::conclude()
{
    const QNetworkReply::NetworkError error = m_reply->error();
    if (m_accepted && error == QNetworkReply::NoError) {
        // Without a known length, an end without error counts as the whole song.
        if (m_total < 0 || m_at == m_total) {
            qCDebug(lcReader).noquote()
                << "received" << m_location.toDisplayString() << "whole:" << m_at << "bytes";
            drop();
            m_buffer->end();
            return;
        }
        // A host may answer with less than the rest; it is asked on.
        if (m_at > m_place) {
            request();
            return;
        }
        // No byte past the place came, so asking again at once could repeat without end; the wait
        // spaces the tries.
        tryFailed(QStringLiteral("%1 stopped at byte %2 of %3")
                      .arg(m_location.toDisplayString())
                      .arg(m_at)
                      .arg(m_total));
        return;
    }
    const bool certificateRefused = !m_certificateErrors.isEmpty();
    // Trust is widened just when a missing root is the sole complaint, and the request repeated;
    // if widenTrust returns false, the refusal stands.
    if (HttpsPolicy::issuerUnknown(m_certificateErrors) && m_network.widenTrust()) {
        qCInfo(lcReader).noquote() << m_reply->url().host()
                                   << "is not vouched for by the deployment's CA: trusting the "
                                      "system's certificates too";
        request();
        return;
    }
    // A certificate refused after a redirect counts as a refused hop, one with no redirect in this
    // request as untrusted.
    if (HttpsPolicy::refusedHop(m_reply) || (certificateRefused && m_visited.size() > 1))
        fail(Failure::Refused, HttpsPolicy::failure(m_reply));
    else if (certificateRefused)
        fail(Failure::Untrusted, HttpsPolicy::failure(m_reply));
    else
        tryFailed(HttpsPolicy::failure(m_reply));
}

void SongFetcher::onDemand()
{
    if (m_buffer->closed()) {
        drop();
        m_retry.stop();
        return;
    }
    if (m_reply != nullptr) {
        pump();
        return;
    }
    // A seek while nothing is under way: after the end, or while waiting
    // (where the listener's seek is a try of its own).
    if (m_buffer->seeks() != m_seeks)
        request();
}

void SongFetcher::onSilenceTick()
{
    // Ticks are counted instead of reading a clock, so a process that stood still for a while adds
    // about one tick and not the whole gap.
    if (++m_silentTicks * kSilenceTickMs < kSilenceMs)
        return;
    tryFailed(QStringLiteral("%1 said nothing for %2 s")
                  .arg(m_location.toDisplayString())
                  .arg(kSilenceMs / 1000));
}

void SongFetcher::tryFailed(const QString& why)
{
    drop();
    if (m_buffer->closed())
        return;
    qCInfo(lcReader).noquote() << "could not fetch:" << why;
    // Failures within one wait keep its start and its count of tries, and waiting(true) goes out
    // once. A fresh outage waits 500 ms after its first failure, then 1000 ms when the first retry
    // fails.
    if (!m_waiting) {
        m_waiting = true;
        m_outage.begin();
        emit waiting(true);
    }
    const std::optional<qint64> delay = m_outage.nextDelayMs();
    if (!delay) {
        fail(Failure::GaveUp, why);
        return;
    }
    if (!m_held)
        m_retry.start(int(*delay));
}

void SongFetcher::retry()
{
    // Comes first, since request asks readsThrough, which tried may flip.
    m_outage.tried();
    request();
}

void SongFetcher::fail(Failure failure, const QString& why)
{
    // Reply, timer and buffer are dealt with before the signal, so its receiver finds the fetch
    // already stopped.
    drop();
    m_retry.stop();
    m_buffer->cancel();
    qCInfo(lcReader).noquote() << "gave up on" << m_address.toDisplayString() << "-" << why;
    emit failed(failure, why);
}
