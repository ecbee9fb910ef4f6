#pragma once

#include <QtGlobal>

#include <ctime>

// CLOCK_MONOTONIC in nanoseconds: the time base ./benchmark passes between
// processes as T0, so a program can time itself from before it was started.
inline qint64 monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}
