#pragma once

#include <QtGlobal>

// The current song's time as the seek slider and the time label show it: the
// engine's last reports, except while the slider is held, when the place it
// is held at shows and position reports are dropped, not held back. Times are
// microseconds; the slider counts whole milliseconds.
class SeekDrag
{
public:
    qint64 position() const { return m_position; }
    qint64 duration() const { return m_duration; }
    bool dragging() const { return m_dragging; }
    // The slider's place, 0 to 1; 0 while the length is unknown.
    double value() const;
    // The position a place of the slider stands for.
    qint64 target(double value) const;

    // Each of these returns whether what shows changed.
    bool reportPosition(qint64 position);
    bool reportDuration(qint64 duration);
    // Another song: 0:00 of an unknown length until the engine reports.
    bool reset();
    bool begin();
    bool move(double value);

    // Lets go of the slider and gives the position to seek to. The held place
    // keeps showing until the engine reports where it is.
    qint64 end(double value);

private:
    qint64 m_position = 0;
    qint64 m_duration = 0;
    bool m_dragging = false;
};
