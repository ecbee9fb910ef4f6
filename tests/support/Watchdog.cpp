/*
 * A tick charges the event loop with the time since the previous tick, less what the thread's
 * run-queue wait grew by in between, and keeps the largest result.
 */
#include "support/Watchdog.h"

#include "support/RunQueue.h"

#include <algorithm>

namespace {

constexpr int kIntervalMs = 20;

} // namespace

Watchdog::Watchdog(QObject* parent) : QObject(parent)
{
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &Watchdog::tick);
    m_timer.start(kIntervalMs);
    m_clock.start();
    m_waitedMs = RunQueue::waitedMs();
}

void Watchdog::reset()
{
    // The wait total is read afresh too; otherwise waiting from before the reset would be taken
    // off the first new gap.
    m_largest = 0;
    m_clock.restart();
    m_waitedMs = RunQueue::waitedMs();
}

void Watchdog::tick()
{
    const qint64 gap = m_clock.restart();
    const double waited = RunQueue::waitedMs();
    // A gap of 120 ms in which the wait total rose from 5 to 75 counts as 50 ms.
    const qint64 own = gap - qint64(waited - m_waitedMs);
    m_waitedMs = waited;
    m_largest = std::max(m_largest, own);
}
