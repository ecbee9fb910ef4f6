#pragma once

#include "ornaments/OrnamentClock.h"

#include <QElapsedTimer>

// The wall of the event loop: a monotonic timer and QTimer one-shots.
class SystemClock final : public OrnamentClock
{
public:
    SystemClock();

    qint64 nowMs() const override;
    void singleShot(int delayMs, std::function<void()> fire) override;

private:
    QElapsedTimer m_elapsed;
};
