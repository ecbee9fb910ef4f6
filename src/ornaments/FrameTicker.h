#pragma once

#include <QAbstractAnimation>

#include <functional>

// Calls back on every tick of the animation clock, which the Quick render
// loop drives at the display's frame rate, while it runs.
class FrameTicker final : public QAbstractAnimation
{
    Q_OBJECT

public:
    explicit FrameTicker(std::function<void()> onFrame, QObject* parent = nullptr);

    int duration() const override;

protected:
    void updateCurrentTime(int currentTime) override;

private:
    std::function<void()> m_onFrame;
};
