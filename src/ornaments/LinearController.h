#pragma once

#include <QtGlobal>

// A value from 0 to 1 moved linearly in time, the way the ornaments animate:
// held still, bouncing between 0 and 1 (one rise or fall per duration), or
// sinking to 0 at the same speed. The value is a pure function of the time
// asked for, so a frame that comes late draws the right place.
class LinearController
{
public:
    explicit LinearController(int durationMs);

    int durationMs() const { return m_durationMs; }
    double value(qint64 nowMs) const;
    bool moving(qint64 nowMs) const;

    // Rises from the present value to 1, then falls to 0, rises again and so
    // on without end; no jump, whatever it was doing before.
    void repeat(qint64 nowMs);
    // Falls from the present value to 0 in value × duration and stays there.
    void sink(qint64 nowMs);

private:
    enum class Motion
    {
        Still,
        Bouncing,
        Sinking
    };

    int m_durationMs;
    Motion m_motion = Motion::Still;
    double m_from = 0.0;
    qint64 m_sinceMs = 0;
};
