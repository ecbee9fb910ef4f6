#include "FrameMeter.h"

#include "ScaleFixtures.h"

#include <QEventLoop>
#include <QQuickWindow>
#include <QTimer>


namespace {

constexpr int kGiveUpMs = 30'000;

} // namespace

FrameMeter::FrameMeter(QQuickWindow* window, const QElapsedTimer& clock)
    : m_window(window), m_clock(clock)
{
    // Direct: the software renderer draws on this thread, and so the stamps
    // are taken when the frame really begins and ends.
    connect(
        window, &QQuickWindow::afterAnimating, this, [this] { m_began = m_clock.nsecsElapsed(); },
        Qt::DirectConnection);
    connect(
        window, &QQuickWindow::frameSwapped, this,
        [this] {
            m_begins.append(m_began);
            m_shown.append(m_clock.nsecsElapsed());
            m_shownCpu.append(threadCpuMs());
        },
        Qt::DirectConnection);
}

bool FrameMeter::waitForFrameAfter(qint64 ns)
{
    const auto arrived = [&] { return !m_begins.isEmpty() && m_begins.constLast() >= ns; };
    if (arrived())
        return true;
    // Blocks in the event loop, so that waiting costs this thread nothing.
    QEventLoop loop;
    QTimer::singleShot(kGiveUpMs, &loop, &QEventLoop::quit);
    const QMetaObject::Connection shown =
        connect(m_window, &QQuickWindow::frameSwapped, &loop, [&] {
            if (arrived())
                loop.quit();
        });
    // A step that changes nothing in sight still gets its frame.
    m_window->update();
    loop.exec();
    disconnect(shown);
    return arrived();
}

double FrameMeter::firstFrame()
{
    if (!waitForFrameAfter(0))
        return -1;
    return m_shown.constFirst() / 1e6;
}

FrameMeter::Step FrameMeter::measure(const std::function<void()>& action)
{
    const double startCpu = threadCpuMs();
    const qint64 start = m_clock.nsecsElapsed();
    action();
    const qint64 done = m_clock.nsecsElapsed();
    if (!waitForFrameAfter(done))
        return {(done - start) / 1e6, -1, -1, -1};
    // The first frame begun after the action: it shows what the action did.
    qsizetype i = m_begins.size() - 1;
    while (i > 0 && m_begins.at(i - 1) >= done)
        --i;
    return {(done - start) / 1e6, (m_shown.at(i) - start) / 1e6,
            (m_shown.at(i) - m_begins.at(i)) / 1e6, m_shownCpu.at(i) - startCpu};
}

void FrameMeter::settle(int frames)
{
    for (int k = 0; k < frames; ++k)
        waitForFrameAfter(m_clock.nsecsElapsed());
}
