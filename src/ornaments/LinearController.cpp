/*
 * Computes an animated value from a motion, a starting value and a starting time, with no
 * per-frame state.
 */
#include "ornaments/LinearController.h"

#include <algorithm>
#include <cmath>

LinearController::LinearController(int durationMs) : m_durationMs(durationMs) {}

double LinearController::value(qint64 nowMs) const
{
    const double d = m_durationMs;
    const double elapsed = double(std::max<qint64>(0, nowMs - m_sinceMs));
    switch (m_motion) {
    case Motion::Still:
        return m_from;
    case Motion::Sinking:
        return std::max(0.0, m_from - elapsed / d);
    case Motion::Bouncing:
        break;
    }
    // Distance travelled along a rise from 0; the wave repeats every 2d.
    const double along = std::fmod(m_from * d + elapsed, 2.0 * d);
    return along <= d ? along / d : 2.0 - along / d;
}

bool LinearController::moving(qint64 nowMs) const
{
    return m_motion == Motion::Bouncing || (m_motion == Motion::Sinking && value(nowMs) > 0.0);
}

void LinearController::repeat(qint64 nowMs)
{
    // Must come first, because value() still needs the old start time and motion.
    m_from = value(nowMs);
    m_sinceMs = nowMs;
    m_motion = Motion::Bouncing;
}

void LinearController::sink(qint64 nowMs)
{
    m_from = value(nowMs);
    m_sinceMs = nowMs;
    m_motion = Motion::Sinking;
}
