#include "ornaments/SystemClock.h"

#include <QTimer>

SystemClock::SystemClock()
{
    m_elapsed.start();
}

qint64 SystemClock::nowMs() const
{
    return m_elapsed.elapsed();
}

void SystemClock::singleShot(int delayMs, std::function<void()> fire)
{
    // The burst steps are 35 to 65 ms apart; a coarse timer's 5 % slack
    // would be visible against that, so ask for a precise one.
    QTimer::singleShot(delayMs, Qt::PreciseTimer, std::move(fire));
}
