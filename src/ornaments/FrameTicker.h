#pragma once

#include <QObject>

#include <functional>

// Calls back on every ornament frame while it runs. All running tickers share
// one timer, so the ornaments change together and the window paints once per
// frame for all of them. The ornaments never stop, so their frame rate sets
// the player's cost: a frame costs the software renderer most of a
// millisecond however little it redraws, and the frames were most of the
// player's time while playing. At 15 frames a second the bars, 18 pixels at
// most, move by three pixels or less a frame; at 20 the whole player spent
// about a sixth more while playing.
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

    static constexpr int kFrameIntervalMs = 67;

private:
    std::function<void()> m_onFrame;
    int m_everyNth;
    bool m_running = false;
};
