/*
 * Learns from libmpv's log which origins redirect, and sends only their addresses through the
 * resolver. read() pairs two log lines: the status from an ffmpeg line waits in m_lastStatus until
 * a stream line reports a failed open, and a 3xx there marks the origin. locate() consults that
 * set, so an address reported as Refused is resolved when it is located again. Origins are never
 * removed from the set.
 */
#include "engine/RedirectFollower.h"

#include <QLoggingCategory>
#include <QUrl>

#include <algorithm>

namespace {

Q_LOGGING_CATEGORY(lcRedirects, "tavro.engine", QtWarningMsg)

// What the network layer says of each answer, at its trace level, and of an
// answer that refuses a request.
constexpr QByteArrayView kStatus = "https: http_code=";
constexpr QByteArrayView kRefusedStatuses[] = {"https: HTTP error 403", "https: HTTP error 410"};
// libmpv's word that a location could not be opened.
constexpr QByteArrayView kFailedToOpen = "Failed to open ";

QString originOf(const QUrl& url)
{
    return url
        .adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment |
                  QUrl::RemoveUserInfo)
        .toString();
}

QString originOf(const QByteArray& address)
{
    return originOf(QUrl::fromEncoded(address));
}

} // namespace

RedirectFollower::RedirectFollower(const QString& caFile, QObject* parent)
    : QObject(parent), m_resolver(caFile)
{
}

void RedirectFollower::locate(Purpose purpose, const QByteArray& address, Located then)
{
    if (!redirects(address)) {
        // An earlier request for this purpose may still be waiting; without the cancel its
        // callback would run after this one.
        m_resolver.cancel(purpose);
        then(address);
        return;
    }
    const QUrl url = QUrl::fromEncoded(address);
    m_resolver.resolve(purpose, url, [this, url, then](const RedirectResolver::Result& result) {
        if (result.location.isEmpty()) {
            qCWarning(lcRedirects).noquote()
                << "cannot follow" << url.toDisplayString() << "-" << result.refusal;
            then({});
            return;
        }
        if (result.hops > 0)
            m_redirecting.insert(originOf(url));
        qCInfo(lcRedirects).noquote()
            << url.toDisplayString() << "leads to" << result.location.toDisplayString() << "in"
            << result.hops << "hops";
        then(result.location.toEncoded());
    });
}

void RedirectFollower::cancel(Purpose purpose)
{
    m_resolver.cancel(purpose);
}

bool RedirectFollower::expired(QByteArrayView fault)
{
    return std::any_of(std::begin(kRefusedStatuses), std::end(kRefusedStatuses),
                       [fault](QByteArrayView refused) { return fault.startsWith(refused); });
}

bool RedirectFollower::redirects(const QByteArray& address) const
{
    return m_redirecting.contains(originOf(address));
}

RedirectFollower::Sign RedirectFollower::read(const char* prefix, const char* text)
{
    // libmpv ends its log lines with a newline, which would hide the closing dot from the check
    // below.
    const QByteArrayView line = QByteArrayView(text).trimmed();
    if (qstrcmp(prefix, "ffmpeg") == 0) {
        if (line.startsWith(kStatus)) {
            // Text that is not a number gives 0, which read() treats as no redirect.
            m_lastStatus = line.sliced(kStatus.size()).toInt();
            return {Sign::Answered, {}};
        }
        return {expired(line) ? Sign::Expired : Sign::None, {}};
    }
    if (qstrcmp(prefix, "stream") != 0 || !line.startsWith(kFailedToOpen))
        return {};
    // "Failed to open <location>."
    QByteArrayView location = line.sliced(kFailedToOpen.size());
    if (location.endsWith('.'))
        location.chop(1);
    const bool redirected = m_lastStatus >= 300 && m_lastStatus < 400;
    // Used up here, so that a later failure with no answer of its own is not blamed on this
    // redirect.
    m_lastStatus = 0;
    if (!redirected)
        return {};
    m_redirecting.insert(originOf(location.toByteArray()));
    return {Sign::Refused, location.toByteArray()};
}
