#pragma once

#include <QtGlobal>

#include <functional>

// Tells, from what libmpv took of a song's stream, whether the song has
// turned into something that is no sound: libmpv reads on and on while its
// cache takes in nothing (zeros, which FFmpeg's MP3 parser searches through
// in one read), or its decoder fails again and again (noise). A host that
// is slow or away is not its business: the stream's reader knows that.
// Time while the process was stopped (a laptop asleep, SIGSTOP) is not
// counted: a check that comes long after the one before moves every mark on
// by the gap.
class JunkDetector
{
public:
    enum class Verdict
    {
        Fine,
        Junk,        // libmpv reads and no sound comes of it
        Undecodable, // the decoder keeps failing
    };

    using Clock = std::function<qint64()>; // monotonic milliseconds

    explicit JunkDetector(Clock clock);

    // A new song, or one opened again: count everything from now.
    void reset();
    // libmpv's cache took in sound, when libmpv had read this many bytes of
    // the stream.
    void soundArrived(qint64 bytesRead);
    void decoderFailed();

    Verdict check(qint64 bytesRead);
    // The last check found the process had been stopped for this long.
    qint64 lastGapMs() const { return m_lastGapMs; }

    // libmpv read this much of the stream since its cache last took in
    // sound: far more than any tag or damaged stretch of a real MP3.
    static constexpr qint64 kJunkBytes = 8 * 1024 * 1024;
    // The decoder has failed again and again for this long, with no gap of
    // as long: it is decoding noise. One damaged frame is one failure.
    static constexpr qint64 kFailingMs = 1000;
    // Checks come every few tens of milliseconds; one this much later than
    // the last means the process was stopped in between.
    static constexpr qint64 kGapMs = 1000;

private:
    static constexpr qint64 kNever = -1;
    bool within(qint64 mark, qint64 ms) const;

    Clock m_clock;
    qint64 m_lastCheck = kNever;
    qint64 m_lastGapMs = 0;
    qint64 m_readAtSound = 0;
    qint64 m_failingSince = kNever;
    qint64 m_failureAt = kNever;
};
