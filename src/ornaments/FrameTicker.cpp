#include "ornaments/FrameTicker.h"

FrameTicker::FrameTicker(std::function<void()> onFrame, QObject* parent)
    : QAbstractAnimation(parent), m_onFrame(std::move(onFrame))
{
}

int FrameTicker::duration() const
{
    return -1;
}

void FrameTicker::updateCurrentTime(int)
{
    m_onFrame();
}
