#pragma once

#include <QElapsedTimer>

// Milliseconds on the monotonic clock since the first call, for the waits
// and checks that must not jump with the wall clock. It stands still while
// the machine is suspended; a process stopped by a signal is each check's to
// notice.
inline qint64 monotonicMs()
{
    static const QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return clock.elapsed();
}
