#include "ornaments/FrameTicker.h"

#include "app/ScreenExposure.h"

#include <QAbstractAnimation>
#include <QList>
#include <QTimer>

#include <algorithm>
#include <numeric>

namespace {

FrameTicker::Source chosenSource = FrameTicker::Source::Pulse;
std::function<void()> frameStart;

// The running tickers, called together on each frame of the chosen source.
// While the window cannot be seen no frame runs: the tickers stay running and
// catch up in one frame, at the present time, as the window is exposed again.
class Frames final : public QAbstractAnimation
{
public:
    QList<FrameTicker*> tickers;

    Frames()
    {
        pulse.setInterval(FrameTicker::kFrameIntervalMs);
        pulse.setTimerType(Qt::PreciseTimer);
        QObject::connect(&pulse, &QTimer::timeout, &pulse, [this] { runFrame(true); });
        QObject::connect(&ScreenExposure::instance(), &ScreenExposure::shownChanged, &pulse,
                         [this](bool shown) {
                             if (!shown) {
                                 halt();
                                 return;
                             }
                             // Before the window draws: its first frame shows now.
                             runFrame(false);
                             resume();
                         });
    }

    // Never ends; stopped when the last ticker stops.
    int duration() const override { return -1; }

    void add(FrameTicker* ticker)
    {
        tickers.append(ticker);
        pace();
        resume();
    }

    void remove(FrameTicker* ticker)
    {
        tickers.removeOne(ticker);
        if (tickers.isEmpty())
            halt();
        else
            pace();
    }

protected:
    void updateCurrentTime(int) override
    {
        if (state() == Running)
            runFrame(false);
    }

private:
    QTimer pulse;
    quint64 count = 0;
    // Frames the pulse moves on by each time it fires: when every running
    // ticker wants only one frame in two (paused, only the slow waves run),
    // the frames in between would wake the program for nothing.
    int stride = 1;

    void pace()
    {
        int wanted = 0;
        for (const FrameTicker* ticker : std::as_const(tickers))
            wanted = std::gcd(wanted, ticker->everyNth());
        wanted = std::max(1, wanted);
        if (wanted == stride)
            return;
        stride = wanted;
        // The next frame is one that every ticker counts.
        count += (stride - count % stride) % stride;
        pulse.setInterval(FrameTicker::kFrameIntervalMs * stride);
    }

    void resume()
    {
        if (tickers.isEmpty() || !ScreenExposure::instance().shown())
            return;
        if (chosenSource == FrameTicker::Source::Pulse) {
            if (!pulse.isActive())
                pulse.start();
        } else if (state() != Running) {
            // The window's animation driver advances running animations once
            // per frame it shows. Hidden, Qt drives them from a timer of its
            // own instead, which is why this one stops then.
            start();
        }
    }

    void halt()
    {
        pulse.stop();
        stop();
    }

    void runFrame(bool pulsed)
    {
        if (frameStart)
            frameStart();
        // A ticker may stop itself, or another, while its frame runs.
        const QList<FrameTicker*> running = tickers;
        if (pulsed)
            count += stride;
        for (FrameTicker* ticker : running) {
            if (tickers.contains(ticker) && (!pulsed || count % ticker->everyNth() == 0))
                ticker->frame();
        }
    }
};

Frames& frames()
{
    static Frames shared;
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

void FrameTicker::setSource(Source source)
{
    chosenSource = source;
}

FrameTicker::Source FrameTicker::source()
{
    return chosenSource;
}

void FrameTicker::setFrameStart(std::function<void()> start)
{
    frameStart = std::move(start);
}

void FrameTicker::start()
{
    if (m_running)
        return;
    m_running = true;
    frames().add(this);
}

void FrameTicker::stop()
{
    if (!m_running)
        return;
    m_running = false;
    frames().remove(this);
}

void FrameTicker::frame()
{
    m_onFrame();
}
