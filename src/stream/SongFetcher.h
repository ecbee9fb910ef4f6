#pragma once

#include "stream/OutageWait.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSslError>
#include <QTimer>
#include <QUrl>

#include <memory>

class QNetworkReply;
class StreamBuffer;
class StreamNetwork;

// Fetches one song over HTTPS into its StreamBuffer, on the network thread,
// deciding only from what the host said: statuses, Content-Range, ETag and
// Last-Modified, Qt Network's errors and the bytes received.
//
// It asks for the place the buffer wants with a Range, and from the second
// request on with If-Range, so that a song changed on its host is never
// joined to the old one: an answer with other validators or another length
// fails the song as Changed. A 206 for another place or length, a 416 or a
// 5xx is a fault of the host, never audio; a body that stops short is one
// too, never the song's end (what it brought at its stated place is kept).
// Faults of the host and of the link keep the stream open while it tries
// again at OutageWait's pace (a host that answered a range wrongly with
// nothing usable is read through from the start the next time); readers of
// the buffer wait meanwhile. An
// expired signed location (403, 410) is asked for again at the song's own
// address. A refused redirect or certificate and any other status fail the
// song at once.
class SongFetcher : public QObject
{
    Q_OBJECT

public:
    enum class Failure
    {
        Refused,   // a redirect, or a hop's certificate, the policy refuses
        Untrusted, // the song's own host failed TLS
        Missing,   // the host says there is no such song (4xx)
        Changed,   // the host now serves another file at the address
        GaveUp,    // the host did not answer for as long as it is waited for
    };
    Q_ENUM(Failure)

    // A host that accepts a request and then sends nothing for this long
    // while bytes are wanted is taken to be away. Counted in ticks of a
    // second, so that time while the process was stopped (a laptop asleep,
    // SIGSTOP) counts as one tick, not as the host's silence.
    static constexpr int kSilenceMs = 10'000;
    static constexpr int kSilenceTickMs = 1'000;
    // What Qt Network may hold of an answer beyond the buffer.
    static constexpr qint64 kReplyBufferBytes = 256 * 1024;

    // address: the song's own address, from the catalogue.
    SongFetcher(StreamNetwork& network, QUrl address, std::shared_ptr<StreamBuffer> buffer);
    ~SongFetcher() override;

    // On the network thread.
    void start();
    // While held (the listener paused), no try is made; released, a song
    // whose host is away is tried at once.
    void holdTries(bool held);

signals:
    // The host stopped answering (true) or sends the song again (false).
    void waiting(bool waiting);
    void failed(SongFetcher::Failure failure, const QString& why);

private:
    void request();
    void drop();
    void onMetaData();
    void onRedirected(const QUrl& target);
    void accept(int status);
    bool sameSong(const QByteArray& etag, const QByteArray& modified, qint64 total) const;
    void pump();
    bool takeBody();
    // The song's bytes come again after a fault: the outage is over.
    void answeredAgain();
    void conclude();
    void onDemand();
    void listen();
    void onSilenceTick();
    void tryFailed(const QString& why);
    void retry();
    void fail(Failure failure, const QString& why);

    StreamNetwork& m_network;
    const QUrl m_address;
    QUrl m_location; // where the song was last found (after redirects)
    std::shared_ptr<StreamBuffer> m_buffer;

    // The request under way.
    QNetworkReply* m_reply = nullptr;
    QList<QUrl> m_visited;
    quint64 m_seeks = 0; // the buffer's seeks when it was asked
    qint64 m_place = 0;  // the first byte wanted
    qint64 m_asked = 0;  // the first byte asked for
    qint64 m_at = 0;     // where the answer's next byte belongs
    qint64 m_skip = 0;   // bytes before the place, read through and dropped
    bool m_accepted = false;
    bool m_finished = false;
    QList<QSslError> m_certificateErrors;

    // The song as its host first described it.
    qint64 m_total = -1;
    QByteArray m_etag;
    QByteArray m_modified;
    bool m_opened = false;
    bool m_delivered = false; // bytes of it went to the buffer
    bool m_refreshed = false; // its address was asked again after an expiry

    bool m_held = false;
    bool m_waiting = false;
    OutageWait m_outage;
    QTimer m_retry;
    QTimer m_silence;
    int m_silentTicks = 0;
};
