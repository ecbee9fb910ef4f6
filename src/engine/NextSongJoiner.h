#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <optional>

// Decides when the song announced to follow the current one is appended to
// libmpv's playlist, so that libmpv goes on to it with no silence, and when
// the appended entry is dropped again. It appends only near the end of a
// song received whole (a listener who skips on never pays for a song they
// did not hear), one change of the playlist at a time, and replaces the
// entry when the announced song changes. The engine carries out what it
// decides and tells it what became of each step.
class NextSongJoiner
{
public:
    // What the engine observes of the current song at a decision.
    struct Observation
    {
        bool loading = false;        // an open is on its way: it decides what the playlist holds
        bool started = false;        // the current entry has started
        bool receivedAll = false;    // every byte of the song arrived and was read
        double cacheEndSeconds = -1; // where the demuxer's cache ends; -1 unknown
        double positionSeconds = 0;
    };

    // An append under way: the song, and the playlist it was decided for.
    struct Append
    {
        QByteArray song;
        quint64 generation = 0;
    };

    // What to do to libmpv's playlist now: drop the appended entry (clear the
    // playlist but for the current entry), then append a song.
    struct Change
    {
        qint64 drop = kNone; // the entry to drop
        std::optional<Append> append;
    };

    // The song libmpv went on to when the current one ended whole.
    struct Join
    {
        QByteArray song;
        qint64 entry = kNone; // its playlist entry; kNone when it was not appended in time
    };

    static constexpr qint64 kNone = -1;

    // How long before the end of a song the next one is asked for: time
    // enough for a slow server to answer and fill a few seconds of cache.
    static constexpr double kAheadSeconds = 10;

    // The song to follow the current one; empty for none.
    void announce(const QByteArray& song);
    const QByteArray& announced() const { return m_announced; }
    // Another song was opened: nothing announced for the old one holds.
    void forgetAnnounced();
    // libmpv's playlist was replaced or emptied (an open, a stop): the
    // appended entry is gone, and an append under way answers for a list
    // that no longer exists.
    void playlistEmptied();

    Change decide(const Observation& now);
    // The announced song's location was looked up for an append (empty when
    // its redirect was refused): true when it is still to be appended there.
    bool located(const Append& append, const QByteArray& location);
    // libmpv answered the append with the new entry, or with an error.
    void appended(const Append& append, std::optional<qint64> entry);

    bool hasAppended() const { return m_entry != kNone; }
    // The current song ended whole and libmpv went on to the next entry.
    Join join();
    // True once after a join: the joined song's length is asked when it has
    // loaded, since one of the same length as the song before changes no
    // observed value.
    bool takeLengthToAsk();

private:
    bool nearTheEnd(const Observation& now) const;

    QByteArray m_announced;
    QByteArray m_refused; // the announced song, when its redirect or append was refused
    qint64 m_entry = kNone;
    QByteArray m_entrySong; // the song the appended entry holds
    bool m_appending = false;
    bool m_lengthToAsk = false;
    quint64 m_generation = 0;
};
