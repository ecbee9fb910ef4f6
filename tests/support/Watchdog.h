#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

// Measures how long the event loop goes without turning: a 20 ms timer that
// records the largest gap between its ticks. A blocked GUI thread shows up as
// a gap of the blocking's length.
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
    qint64 m_largest = 0;
};
