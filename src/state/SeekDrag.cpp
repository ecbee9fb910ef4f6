/*
 * Turns positions into a slider place and back, both ways in whole milliseconds. begin and end
 * frame a drag, and reportPosition changes nothing between them.
 */
#include "state/SeekDrag.h"

#include <algorithm>
#include <cmath>

namespace {

qint64 wholeMilliseconds(qint64 us)
{
    return us / 1000;
}

} // namespace

double SeekDrag::value() const
{
    const qint64 d = wholeMilliseconds(m_duration);
    if (d <= 0)
        return 0;
    // A position reported past the length would otherwise put the slider beyond 1.
    return std::clamp(double(wholeMilliseconds(m_position)) / double(d), 0.0, 1.0);
}

qint64 SeekDrag::target(double value) const
{
    // With a length of 200,000,500, the place 0.5 gives 100,000 ms, so 100,000,000; a length of 0
    // gives 0.
    return std::llround(value * double(wholeMilliseconds(m_duration))) * 1000;
}

bool SeekDrag::reportPosition(qint64 position)
{
    if (m_dragging || m_position == position)
        return false;
    m_position = position;
    return true;
}

bool SeekDrag::reportDuration(qint64 duration)
{
    if (m_duration == duration)
        return false;
    m_duration = duration;
    return true;
}

bool SeekDrag::reset()
{
    const bool moved = m_position != 0 || m_duration != 0;
    m_position = 0;
    m_duration = 0;
    return moved;
}

bool SeekDrag::begin()
{
    if (m_dragging)
        return false;
    m_dragging = true;
    return true;
}

bool SeekDrag::move(double value)
{
    const qint64 position = target(value);
    if (m_position == position)
        return false;
    m_position = position;
    return true;
}

qint64 SeekDrag::end(double value)
{
    m_dragging = false;
    return target(value);
}
