#pragma once

#include <QObject>

#include <functional>

// Calls back on every ornament frame while it runs. All running tickers share
// one source of frames, so the ornaments change together and the window
// paints once per frame for all of them.
//
// Where the software renderer draws, the source is one shared timer at 15
// frames a second: the ornaments never stop, so their frame rate sets the
// player's cost, and a frame costs that renderer most of a millisecond
// however little it redraws (at 20 the whole player spent about a sixth more
// while playing); the bars, 18 pixels at most, move by three pixels or less a
// frame. Where a GPU draws, a frame costs next to nothing and the source is
// the display's frame clock: every frame shown.
class FrameTicker final : public QObject
{
    Q_OBJECT

public:
    enum class Source
    {
        Pulse,         // the shared timer
        DisplayFrames, // the frame clock of the window's animations
    };

    // everyNth: on the shared timer, call back on one frame in so many, for
    // waves slow enough that half the frames look the same and cost half.
    explicit FrameTicker(std::function<void()> onFrame, QObject* parent = nullptr,
                         int everyNth = 1);
    ~FrameTicker() override;

    // Chosen once at start-up, with the renderer, before any ticker runs.
    static void setSource(Source source);
    static Source source();
    // Runs as each frame starts, before the tickers: what the engine reported
    // since the last frame is handed over in the frame's own wake-up. One at a
    // time; empty for none.
    static void setFrameStart(std::function<void()> start);

    void start();
    void stop();
    bool isRunning() const { return m_running; }
    // Runs the callback once; the source calls it on every frame.
    void frame();
    int everyNth() const { return m_everyNth; }

    static constexpr int kFrameIntervalMs = 67;

private:
    std::function<void()> m_onFrame;
    int m_everyNth;
    bool m_running = false;
};
