/*
 * Provides the shared SystemClock, built on the first call to system().
 */
#include "ornaments/OrnamentClock.h"

#include "ornaments/SystemClock.h"

OrnamentClock::~OrnamentClock() = default;

OrnamentClock& OrnamentClock::system()
{
    static SystemClock clock;
    return clock;
}
