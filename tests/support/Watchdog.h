#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

// Measures how long the event loop goes without turning: a 20 ms timer that
// records the largest gap between its ticks. A blocked GUI thread shows up as
// a gap of the blocking's length; the time the thread spent waiting for a
// core of a busy machine is left out (RunQueue).
class Watchdog : public QObject
{
    Q_OBJECT

public:
    explicit Watchdog(QObject* parent = nullptr);

    // Starts a new measurement.
    void reset();
    qint64 largestGapMs() const { return m_largest; }

private:
    void tick();

    QTimer m_timer;
    QElapsedTimer m_clock;
    double m_waitedMs = 0; // the thread's run-queue wait at the last tick
    qint64 m_largest = 0;
};
