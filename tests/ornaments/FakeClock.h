#pragma once

#include "ornaments/OrnamentClock.h"

#include <QList>

// A clock that moves only when told, firing the one-shots that fall due.
class FakeClock final : public OrnamentClock
{
public:
    qint64 nowMs() const override { return m_now; }
    void singleShot(int delayMs, std::function<void()> fire) override;

    // Moves time forward, firing due timers in order, each at its own time.
    void advance(qint64 ms);
    qsizetype pendingCount() const { return m_pending.size(); }

private:
    struct Pending
    {
        qint64 dueMs;
        std::function<void()> fire;
    };

    qint64 m_now = 0;
    QList<Pending> m_pending;
};
