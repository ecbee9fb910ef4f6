#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QObject>

#include <functional>

class QQuickWindow;

// Watches a window's frames: when each began (after its animations advanced,
// before polish, sync and render) and when it was shown.
class FrameMeter : public QObject
{
    Q_OBJECT

public:
    struct Step
    {
        double action = 0;  // ms the action itself took
        double toFrame = 0; // ms from the start of the action to the first frame that shows it
        double frame = 0;   // ms that frame took from its start to being shown
        // ms of this thread's CPU time from the start of the action to that
        // frame: what the step costs, whatever else the machine is doing.
        double busy = 0;
    };

    // clock: started when the program's start-up began.
    FrameMeter(QQuickWindow* window, const QElapsedTimer& clock);

    // ms from the clock's start to the first frame shown; waits for it.
    double firstFrame();
    // Runs action, then waits for the first frame begun after it.
    Step measure(const std::function<void()>& action);
    // Waits for this many more frames to be shown.
    void settle(int frames);

private:
    bool waitForFrameAfter(qint64 ns);

    QQuickWindow* m_window;
    const QElapsedTimer& m_clock;
    qint64 m_began = 0;
    QList<qint64> m_begins; // of the frames shown, in order
    QList<qint64> m_shown;
    QList<double> m_shownCpu; // this thread's CPU ms when each frame was shown
};
