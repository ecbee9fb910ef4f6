#pragma once

#include <QtGlobal>

#include <functional>
#include <optional>

// The wait for a song's host while it does not answer: since when, how many
// tries were made in it, and how long until the next (RetryPolicy). A host
// that answers and drops the song again soon after has not come back: its
// outage goes on at the pace it had reached.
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
    void tried();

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
};
