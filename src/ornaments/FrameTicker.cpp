#include "ornaments/FrameTicker.h"

#include <QList>
#include <QTimer>

#include <algorithm>

namespace {

// The running tickers and the one timer that drives them.
struct Pulse
{
    QTimer timer;
    QList<FrameTicker*> tickers;
    quint64 count = 0;

    Pulse()
    {
        timer.setInterval(FrameTicker::kFrameIntervalMs);
        timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer, &QTimer::timeout, &timer, [this] {
            // A ticker may stop itself, or another, while its frame runs.
            const QList<FrameTicker*> running = tickers;
            ++count;
            for (FrameTicker* ticker : running) {
                if (tickers.contains(ticker) && count % ticker->everyNth() == 0)
                    ticker->frame();
            }
        });
    }
};

Pulse& pulse()
{
    static Pulse shared;
    return shared;
}

} // namespace

FrameTicker::FrameTicker(std::function<void()> onFrame, QObject* parent, int everyNth)
    : QObject(parent), m_onFrame(std::move(onFrame)), m_everyNth(std::max(1, everyNth))
{
}

FrameTicker::~FrameTicker()
{
    stop();
}

void FrameTicker::start()
{
    if (m_running)
        return;
    m_running = true;
    Pulse& p = pulse();
    p.tickers.append(this);
    if (!p.timer.isActive())
        p.timer.start();
}

void FrameTicker::stop()
{
    if (!m_running)
        return;
    m_running = false;
    Pulse& p = pulse();
    p.tickers.removeOne(this);
    if (p.tickers.isEmpty())
        p.timer.stop();
}

void FrameTicker::frame()
{
    m_onFrame();
}
