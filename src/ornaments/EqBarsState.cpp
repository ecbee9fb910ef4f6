#include "ornaments/EqBarsState.h"

#include "ornaments/OrnamentClock.h"

#include <algorithm>
#include <cmath>

EqBarsState::EqBarsState(QObject* parent) : EqBarsState(OrnamentClock::system(), parent) {}

EqBarsState::EqBarsState(OrnamentClock& clock, QObject* parent)
    : OrnamentState(clock, 1, parent), m_heights(6, kStubHeight)
{
}

void EqBarsState::setPlaying(bool playing)
{
    if (playing == m_playing)
        return;
    m_playing = playing;
    emit playingChanged();
    if (placed())
        setMotion(nowMs());
}

void EqBarsState::setMotion(qint64 now)
{
    for (LinearController& c : m_barMotions) {
        if (m_playing)
            c.repeat(now);
        else
            c.sink(now);
    }
    runTicker();
}

void EqBarsState::setLarge(bool large)
{
    if (large == m_large)
        return;
    m_large = large;
    emit largeChanged();
}

double EqBarsState::tallest() const
{
    return *std::max_element(m_heights.cbegin(), m_heights.cend());
}

double EqBarsState::level(int bar) const
{
    return m_levels.at(std::size_t(bar));
}

void EqBarsState::start()
{
    if (m_playing)
        setMotion(nowMs());
}

void EqBarsState::tick()
{
    const qint64 now = nowMs();
    bool changed = false;
    bool moving = false;
    for (std::size_t i = 0; i < m_barMotions.size(); ++i) {
        m_levels[i] = m_barMotions[i].value(now);
        moving = moving || m_barMotions[i].moving(now);
        // Whole pixels: a fractional bottom edge would blur and not line up
        // with its neighbours, and the row redraws only when a bar visibly
        // moves.
        const double height = std::round(kStubHeight + kTravel * m_levels[i]);
        if (height != m_heights[qsizetype(i)]) {
            m_heights[qsizetype(i)] = height;
            changed = true;
        }
    }
    if (changed)
        emit heightsChanged();
    // Stubs at rest cost nothing: the frame clock is let go until the next
    // change of the flag.
    if (!moving)
        stopTicker();
}
