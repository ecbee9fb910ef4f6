#pragma once

#include "engine/RedirectResolver.h"

#include <QByteArray>
#include <QObject>
#include <QSet>

#include <functional>

// Lets a song whose address redirects within HTTPS play like one that does
// not, while libmpv itself follows no redirect (FFmpeg would follow one to
// plain HTTP). Hosts that answer directly pay nothing: libmpv opens their
// addresses as they are. A host is known to redirect once libmpv's network
// log shows it refused one of its redirects; from then on its addresses are
// resolved (RedirectResolver) before libmpv opens them.
class RedirectFollower : public QObject
{
    Q_OBJECT

public:
    // What an address is opened for: the song itself, or the one to follow.
    enum Purpose
    {
        Current,
        Next,
    };
    // What a line of libmpv's log says about a location it was reading.
    struct Sign
    {
        enum Kind
        {
            None,
            Refused,  // a redirect was refused: location leads elsewhere
            Expired,  // the server stopped honouring a location (403, 410)
            Answered, // a host answered a request with a status
        };
        Kind kind = None;
        QByteArray location; // for Refused
    };
    using Located = std::function<void(const QByteArray& location)>;

    // libmpv's log levels for the network layer that show the answers to its
    // requests (FFmpeg tells a refused redirect only at its trace level), and
    // quiet for the rest beside the warnings.
    static constexpr const char* kLogLevels =
        "all=warn,ffmpeg=trace,ffmpeg/demuxer=warn,ffmpeg/audio=warn";

    explicit RedirectFollower(const QString& caFile, QObject* parent = nullptr);

    // Where libmpv should open address. then runs with the address itself
    // at once, unless its host is known to redirect: then with where the
    // address leads now once its server has said so, or with an empty
    // location when the chain was refused (logged). A later locate for the
    // same purpose replaces one still waiting.
    void locate(Purpose purpose, const QByteArray& address, Located then);
    void cancel(Purpose purpose);
    // Whether address's host is known to redirect.
    bool redirects(const QByteArray& address) const;

    // Whether a fault of the network layer says a location stopped being
    // honoured, as a signed one does once it has expired.
    static bool expired(QByteArrayView fault);
    // Reads one line of libmpv's log.
    Sign read(const char* prefix, const char* text);

private:
    RedirectResolver m_resolver;
    QSet<QString> m_redirecting; // origins (scheme, host, port) seen to redirect
    int m_lastStatus = 0;        // of the network layer's last answer
};
