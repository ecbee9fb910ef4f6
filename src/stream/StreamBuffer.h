#pragma once

#include <QByteArray>
#include <QMutex>
#include <QWaitCondition>

#include <functional>

// The bytes of one song between the thread that fetches them and libmpv's
// demuxer thread that reads them: a bounded window from the place libmpv
// reads at, whose reads wait for bytes while the host is slow or away.
// libmpv takes a read that returns nothing as the song's end, so a read
// returns 0 only once the fetcher has verified the end (the whole length
// received), and -1 once the stream has failed or was cancelled.
// Every member may be called from any thread.
class StreamBuffer
{
public:
    // Enough for a few seconds of a song at any bit rate, while libmpv's own
    // cache holds the rest: the window costs this much and no more.
    static constexpr qsizetype kCapacity = 1 << 20;

    // Told that the fetcher has something to do: libmpv sought outside the
    // window (seeks() changed), or a full window has room again. Called with
    // the buffer's lock held: it must only post to the fetcher's thread.
    using Demand = std::function<void()>;

    explicit StreamBuffer(qsizetype capacity = kCapacity);

    // libmpv's side.
    // Waits for the first answer that carries the song; false when the
    // stream failed or was cancelled first.
    bool waitOpened();
    // Waits for bytes; then copies up to size of them into into and returns
    // how many. 0 at the verified end; -1 once failed or cancelled.
    qint64 read(char* into, qint64 size);
    // Moves the place of the next read; returns it, or -1 past the known
    // length or once failed or cancelled. Within the window it keeps the
    // bytes; elsewhere the fetcher is asked for the new place.
    qint64 seek(qint64 offset);
    // The song's length in bytes; -1 while unknown.
    qint64 size() const;
    // Bytes handed to libmpv so far, wherever it read them.
    qint64 delivered() const;
    // Whether the fetcher verified the song's end: every byte was received.
    bool receivedAll() const;
    // Ends every wait at once: reads return -1 from now on. Also the
    // fetcher's word that the song cannot be fetched.
    void cancel();

    // The fetcher's side.
    void setDemand(Demand demand);
    // Where the next fetched byte belongs, and how many seeks left the
    // window so far (a fetch begun before the latest one is stale).
    qint64 wanted() const;
    quint64 seeks() const;
    qsizetype room() const;
    qsizetype buffered() const;
    // Takes bytes that belong at offset; false (taking none) when offset is
    // not wanted() any more, or when they exceed the room or the length.
    bool append(qint64 offset, QByteArrayView bytes);
    // The song's first answer: its length, -1 when the host did not say,
    // and whether the host takes ranges. From one that does not, a seek
    // outside the window fails rather than read through the song (libmpv
    // probes a song's last bytes for tags: of an endless body that would
    // never end).
    void open(qint64 total, bool seekable = true);
    // Everything up to wanted() was received and verified: the song ends
    // there.
    void end();
    bool closed() const;

private:
    qint64 endLocked() const;
    qsizetype heldLocked() const;
    void demandLocked();

    const qsizetype m_capacity;
    mutable QMutex m_lock;
    QWaitCondition m_changed;
    QByteArray m_bytes; // the window: from m_head on, the bytes at m_position
    qsizetype m_head = 0;
    qint64 m_position = 0;
    qint64 m_total = -1;
    qint64 m_endAt = -1; // where the verified end lies; -1 while not verified
    quint64 m_seeks = 0;
    qint64 m_delivered = 0;
    bool m_opened = false;
    bool m_seekable = true;
    bool m_closed = false;
    bool m_full = false; // the fetcher stopped for room
    Demand m_demand;
};
