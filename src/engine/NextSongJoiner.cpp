#include "engine/NextSongJoiner.h"

#include <utility>

void NextSongJoiner::announce(const QByteArray& song)
{
    m_announced = song;
}

void NextSongJoiner::forgetAnnounced()
{
    m_announced.clear();
    m_refused.clear();
    m_lengthToAsk = false;
}

void NextSongJoiner::playlistEmptied()
{
    m_entry = kNone;
    m_entrySong.clear();
    ++m_generation;
}

// Near the end of a song received whole: what is left to play is in the
// cache, up to its end. Judged from the cache rather than from the length,
// which libmpv only estimates for some songs. A song whose fetch failed on
// the way is not followed until its end is known to be its real one.
bool NextSongJoiner::nearTheEnd(const Observation& now) const
{
    return now.started && now.receivedAll && now.cacheEndSeconds >= 0 &&
           now.cacheEndSeconds - now.positionSeconds <= kAheadSeconds;
}

NextSongJoiner::Change NextSongJoiner::decide(const Observation& now)
{
    Change change;
    // One change of the playlist at a time; an open on its way decides what
    // the playlist holds.
    if (now.loading || m_appending)
        return change;
    const bool wanted = !m_announced.isEmpty() && m_announced != m_refused && nearTheEnd(now);
    if (m_entry != kNone && (!wanted || m_entrySong != m_announced)) {
        change.drop = std::exchange(m_entry, kNone);
        m_entrySong.clear();
    }
    if (m_entry != kNone || !wanted)
        return change;
    m_appending = true;
    change.append = Append{m_announced, m_generation};
    return change;
}

bool NextSongJoiner::located(const Append& append, const QByteArray& location)
{
    if (!location.isEmpty() && append.generation == m_generation && append.song == m_announced)
        return true;
    // Refused: the song is opened (and refused again) when its turn comes.
    if (location.isEmpty())
        m_refused = append.song;
    m_appending = false;
    return false;
}

void NextSongJoiner::appended(const Append& append, std::optional<qint64> entry)
{
    m_appending = false;
    if (append.generation != m_generation)
        return;
    if (!entry) {
        // Asking again on every report would not change libmpv's mind: the
        // song is opened when its turn comes, as a refused redirect's is.
        m_refused = append.song;
        return;
    }
    m_entry = *entry;
    m_entrySong = append.song;
}

NextSongJoiner::Join NextSongJoiner::join()
{
    Join join{std::exchange(m_announced, {}), kNone};
    if (m_entry != kNone && m_entrySong == join.song)
        join.entry = m_entry;
    // libmpv's list has moved on: the old entries are no longer its to drop.
    playlistEmptied();
    m_lengthToAsk = true;
    return join;
}

bool NextSongJoiner::takeLengthToAsk()
{
    return std::exchange(m_lengthToAsk, false);
}
