/*
 * Each output name is judged sounding or silent, and only a flip of that verdict yields Lost or
 * Back; the tries counted since a loss set the pace of reopening.
 */
#include "engine/AudioOutputWait.h"

#include <algorithm>
#include <utility>

namespace {

// libmpv's own output of last resort, which plays in real time into nothing.
constexpr const char* kNullOutput = "null";

} // namespace

AudioOutputWait::AudioOutputWait(Clock clock, bool nullChosen)
    : m_clock(std::move(clock)), m_nullChosen(nullChosen)
{
}

AudioOutputWait::Change AudioOutputWait::reported(const QByteArray& name)
{
    if (name.isEmpty()) {
        m_heard = false;
        return Change::None;
    }
    const bool silent = name == kNullOutput && !m_nullChosen;
    m_heard = !silent;
    // The first sounding output gives None, not Back, since m_gone starts false.
    if (silent == m_gone)
        return Change::None;
    m_gone = silent;
    if (silent) {
        m_lostAt = m_clock();
        m_tries = 0;
        return Change::Lost;
    }
    return Change::Back;
}

void AudioOutputWait::tried()
{
    ++m_tries;
}

// The clamp stops the shift at two, so a long wait cannot overflow it.
qint64 AudioOutputWait::nextDelayMs() const
{
    // 0.5, 1, 2, 2, ... s.
    return std::min(kFirstMs << std::clamp(m_tries, 0, 2), kSteadyMs);
}

qint64 AudioOutputWait::elapsedMs() const
{
    return m_clock() - m_lostAt;
}
