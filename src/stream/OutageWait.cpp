#include "stream/OutageWait.h"

#include "stream/RetryPolicy.h"

#include <utility>

OutageWait::OutageWait(Clock clock) : m_clock(std::move(clock)) {}

void OutageWait::begin()
{
    // What the song's own play brought in answers no try.
    m_answered = false;
    if (m_resumedAt == kNever || m_clock() - m_resumedAt >= kBackForGoodMs)
        beginAfresh();
}

void OutageWait::beginAfresh()
{
    m_startedAt = m_clock();
    m_tries = 0;
    m_readsThrough = false;
    m_answered = false;
}

void OutageWait::end()
{
    m_resumedAt = m_clock();
}

void OutageWait::forgetResumed()
{
    m_resumedAt = kNever;
}

void OutageWait::tried()
{
    // Past the early tries, they alternate whatever came back, so that a
    // host which never answers a range is read through to the place in time.
    if (m_answered || elapsedMs() >= RetryPolicy::kEarlyPhaseMs)
        m_readsThrough = !m_readsThrough;
    m_answered = false;
    ++m_tries;
}

void OutageWait::answered()
{
    m_answered = true;
}

std::optional<qint64> OutageWait::nextDelayMs() const
{
    return RetryPolicy::delayMs(elapsedMs(), m_tries);
}

qint64 OutageWait::elapsedMs() const
{
    return m_clock() - m_startedAt;
}
