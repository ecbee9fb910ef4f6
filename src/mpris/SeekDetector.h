#pragma once

#include <QtGlobal>

// Tells a position that playback reached by itself from one it jumped to (a
// seek, a restart), so desktop clients hear of jumps only. Times are
// microseconds on any steady clock.
class SeekDetector
{
public:
    // Jumps smaller than this pass for the jitter of position reports.
    static constexpr qint64 kToleranceUs = 1'000'000;

    // Takes position as the reference from now on.
    void rebase(qint64 position, qint64 nowUs);
    // Whether position lies where playing (or standing still) since the
    // reference could not have taken it; it becomes the new reference.
    // Playback falling behind, as while buffering, is no jump.
    bool jumped(qint64 position, bool playing, qint64 nowUs);

private:
    qint64 m_position = 0;
    qint64 m_time = 0;
};
