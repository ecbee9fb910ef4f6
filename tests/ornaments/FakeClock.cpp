/*
 * Stands in for real timers: singleShot queues a callback with its due time, and advance runs
 * those that fall due, in order, on the caller's thread.
 */
#include "FakeClock.h"

#include <algorithm>

void FakeClock::singleShot(int delayMs, std::function<void()> fire)
{
    m_pending.append({m_now + delayMs, std::move(fire)});
}

void FakeClock::advance(qint64 ms)
{
    const qint64 end = m_now + ms;
    for (;;) {
        // Earliest first; among equals, the one armed first.
        auto next =
            std::min_element(m_pending.begin(), m_pending.end(),
                             [](const Pending& a, const Pending& b) { return a.dueMs < b.dueMs; });
        if (next == m_pending.end() || next->dueMs > end)
            break;
        m_now = next->dueMs;
        // Taken out before the call, because fire may arm another shot, and appending can
        // invalidate the iterator. Since m_now is already the due time, a shot armed there still
        // runs in this advance if due by end.
        const std::function<void()> fire = std::move(next->fire);
        m_pending.erase(next);
        fire();
    }
    m_now = end;
}
