#pragma once

#include <QObject>

#include <functional>

// Calls back on every ornament frame while it runs. All running tickers share
// one timer, so the ornaments change together and the window paints once per
// frame for all of them. The ornaments never stop, so their frame rate is the
// player's idle cost: each frame costs the software renderer about half a
// millisecond however little it redraws. At 20 frames a second the bars,
// 18 pixels at most, still move by two pixels or less a frame; 30 cost a
// fifth more of the whole player's time while playing.
class FrameTicker final : public QObject
{
    Q_OBJECT

public:
    // everyNth: call back on one frame in so many, for waves slow enough
    // that half the frames look the same and cost half.
    explicit FrameTicker(std::function<void()> onFrame, QObject* parent = nullptr,
                         int everyNth = 1);
    ~FrameTicker() override;

    void start();
    void stop();
    bool isRunning() const { return m_running; }
    // Runs the callback once; the shared timer calls it on every frame.
    void frame();
    int everyNth() const { return m_everyNth; }

    static constexpr int kFrameIntervalMs = 50;

private:
    std::function<void()> m_onFrame;
    int m_everyNth;
    bool m_running = false;
};
