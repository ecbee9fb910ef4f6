#pragma once

#include <QtGlobal>

#include <functional>
#include <optional>

// The wait for a song's host while it does not answer: since when, how many
// tries were made in it, how long until the next (RetryPolicy), and how the
// next asks for the song. A host that answers and drops the song again soon
// after has not come back: its outage goes on at the pace it had reached.
class OutageWait
{
public:
    using Clock = std::function<qint64()>; // monotonic milliseconds

    explicit OutageWait(Clock clock);

    // The song was cut while the listener wants it.
    void begin();
    // The listener asked for a song that stopped short: a wait of its own.
    void beginAfresh();
    // Sound came again, or the listener paused or left the song.
    void end();
    // Another song: how the last one fared says nothing of its host.
    void forgetResumed();
    // A try is about to be made.
    void tried();
    // The host answered the try under way with a status.
    void answered();
    bool tryAnswered() const { return m_answered; }
    // Whether the try under way asks for the song from its start and reads
    // through to the place, rather than for the range from the place: a host
    // may say it takes ranges and answer a resume with the song from its start
    // (or not at all), so after a ranged try the host answered and still failed
    // the next reads through, and the one after asks for the range again. In
    // the early tries, one that nobody answered says nothing of ranges: the
    // next asks the same way, so that a host coming back from a short outage
    // is heard from the place at once, not after a read through the song.
    bool readsThrough() const { return m_readsThrough; }

    // The wait before the next try; none once it is time to give up.
    std::optional<qint64> nextDelayMs() const;
    qint64 elapsedMs() const;
    int tries() const { return m_tries; }

    // Sounding this long after a wait ends the outage: the next cut, should
    // it come, is paced from its start again.
    static constexpr qint64 kBackForGoodMs = 10'000;

private:
    static constexpr qint64 kNever = -1;

    Clock m_clock;
    qint64 m_startedAt = 0;
    qint64 m_resumedAt = kNever;
    int m_tries = 0;
    bool m_readsThrough = false;
    bool m_answered = false;
};
