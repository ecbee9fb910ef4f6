#pragma once

#include <QElapsedTimer>
#include <QStringList>

// What the scale benchmarks share.

// Catalogue entries of the kind a large library holds: "Artist - Title.mp3",
// the same made-up entries on every run.
QStringList madeUpEntries(int count);

// The process's resident set now, and its peak since the last reset, in KiB.
long residentKiB();
long peakResidentKiB();
// Starts a new peak from the present resident set (Linux clear_refs).
void resetPeakResident();

// The calling thread's own CPU time, in milliseconds: on a loaded machine
// wall time also counts the time other processes had the core.
double threadCpuMs();

// The mean wall time of one run of work, in milliseconds.
template <typename F> double millisecondsOf(F&& work, int repeats = 1)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < repeats; ++i)
        work();
    return double(timer.nsecsElapsed()) / 1e6 / repeats;
}
