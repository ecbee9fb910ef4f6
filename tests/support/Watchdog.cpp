#include "support/Watchdog.h"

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
}

void Watchdog::reset()
{
    m_largest = 0;
    m_clock.restart();
}

void Watchdog::tick()
{
    m_largest = std::max(m_largest, m_clock.restart());
}
