#include "ornaments/RecDotState.h"

#include "ornaments/FrameTicker.h"
#include "ornaments/OrnamentClock.h"

RecDotState::RecDotState(QObject* parent) : RecDotState(OrnamentClock::system(), parent) {}

RecDotState::RecDotState(OrnamentClock& clock, QObject* parent) : QObject(parent), m_clock(clock) {}

RecDotState::~RecDotState()
{
    dispose();
}

void RecDotState::initState()
{
    if (m_ticker)
        return;
    m_fade.repeat(m_clock.nowMs());
    // The dot's 2.2 s fade looks as smooth at half the frames.
    m_ticker = new FrameTicker([this] { tick(); }, this, 2);
    m_ticker->start();
}

void RecDotState::dispose()
{
    delete m_ticker;
    m_ticker = nullptr;
}

void RecDotState::tick()
{
    const double opacity = 1.0 - 0.85 * m_fade.value(m_clock.nowMs());
    if (opacity == m_dotOpacity)
        return;
    m_dotOpacity = opacity;
    emit dotOpacityChanged();
}

void RecDotState::classBegin() {}

void RecDotState::componentComplete()
{
    initState();
}
