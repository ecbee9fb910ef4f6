#pragma once

#include <QtGlobal>

#include <functional>

// Time and one-shot timers as the ornaments see them, so their schedules can
// be driven by a test without waiting.
class OrnamentClock
{
public:
    virtual ~OrnamentClock();

    // Milliseconds on a monotonic scale; only differences matter.
    virtual qint64 nowMs() const = 0;
    // Runs fire once after delayMs on the calling thread. Never cancelled:
    // the callback itself checks whether its ornament is still there.
    virtual void singleShot(int delayMs, std::function<void()> fire) = 0;

    // The real clock, shared by every ornament of the program.
    static OrnamentClock& system();
};
