#pragma once

#include <QtGlobal>

// How long the calling thread has waited, ready to run, for a core (the
// scheduler's own count, the second field of /proc/thread-self/schedstat),
// in milliseconds; 0 where the kernel does not say. On a loaded machine a
// delay less this wait is the delay the program itself caused.
class RunQueue
{
public:
    static double waitedMs();
};
