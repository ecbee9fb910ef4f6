/*
 * Turns clock readings and a count of tries into the delay RetryPolicy gives for them.
 */
#include "engine/OutageWait.h"

#include "engine/RetryPolicy.h"

#include <utility>

OutageWait::OutageWait(Clock clock) : m_clock(std::move(clock)) {}

void OutageWait::begin()
{
    // Sound back at 5000 and cut at 12000 lasted 7000 ms, under kBackForGoodMs: start and tries
    // carry over.
    if (m_resumedAt == kNever || m_clock() - m_resumedAt >= kBackForGoodMs)
        beginAfresh();
}

void OutageWait::beginAfresh()
{
    m_startedAt = m_clock();
    m_tries = 0;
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
    ++m_tries;
}

std::optional<qint64> OutageWait::nextDelayMs() const
{
    return RetryPolicy::delayMs(elapsedMs(), m_tries);
}

qint64 OutageWait::elapsedMs() const
{
    return m_clock() - m_startedAt;
}
