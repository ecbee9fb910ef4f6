#pragma once

#include <QtGlobal>

#include <functional>

// Tells, from what the engine observes of a playing song, whether the song
// has stopped coming: its position stands still with no data and no retry
// of the network layer under way (the host is gone), the decoder fails on
// and on (noise), or memory grows while the stream yields no sound (zeros).
// Time while the process was stopped (a laptop asleep, SIGSTOP) is not
// counted: a check that comes long after the one before moves every mark on
// by the gap.
class StallDetector
{
public:
    enum class Verdict
    {
        Fine,
        Frozen,      // the position stands still and nothing comes in
        Junk,        // memory grows while no sound comes in
        Undecodable, // the decoder keeps failing
    };

    // What the engine knows at a check besides the marks below.
    struct Situation
    {
        bool restarted = false;      // the song sounds (or would, unpaused)
        bool paused = false;         // the listener paused it
        bool pausedForCache = false; // libmpv waits for data
        bool demuxerBusy = false;    // reading, neither full nor at the end
        bool readStuck = false;      // the stream's place has not moved since sound came in
        qint64 residentGrowth = 0;   // bytes the process grew since the read stood there
    };

    using Clock = std::function<qint64()>; // monotonic milliseconds

    explicit StallDetector(Clock clock);

    // A new song, or one taken up again: count everything from now.
    void reset();
    // The position moved, or something that holds it still changed (a pause,
    // a wait for data): the position may stand still for a while from here.
    void positionMoved();
    void dataArrived();
    void networkTrouble();
    void decoderFailed();

    bool dataStopped() const;
    Verdict check(const Situation& situation);
    // The last check found the process had been stopped for this long.
    qint64 lastGapMs() const { return m_lastGapMs; }

    // The network layer waits up to this long before it retries a dropped
    // connection; no data is expected meanwhile.
    static constexpr qint64 kRetryDelayMs = 3000;
    // Playing and the position has not moved for this long, while no data
    // came in either and the network layer was not retrying: the song is
    // cut. A slow server keeps the position waiting too, but its data keeps
    // coming.
    static constexpr qint64 kFrozenMs = 4000;
    // Still for this long, even while the network layer retries: its retries
    // are not getting anywhere (a host that answers a resume wrongly, again
    // and again), and the engine's own do better.
    static constexpr qint64 kRetriesFailedMs = 8000;
    // The decoder has failed again and again for this long, with no gap of
    // as long: it is decoding noise. One damaged frame is one failure.
    static constexpr qint64 kFailingMs = 1000;
    // A demuxer that takes in no sound and stays on one place of the stream
    // while the process grows by this much is being fed something that
    // FFmpeg's MP3 parser keeps, all of it, in one read.
    static constexpr qint64 kJunkBytes = 8 * 1024 * 1024;
    // Checks come every few tens of milliseconds; one this much later than
    // the last means the process was stopped in between.
    static constexpr qint64 kGapMs = 1000;

private:
    static constexpr qint64 kNever = -1;
    bool within(qint64 mark, qint64 ms) const;

    Clock m_clock;
    qint64 m_lastCheck = kNever;
    qint64 m_lastGapMs = 0;
    qint64 m_positionAt = kNever;
    qint64 m_dataAt = kNever;
    qint64 m_troubleAt = kNever;
    qint64 m_failingSince = kNever;
    qint64 m_failureAt = kNever;
};
