#include "ornaments/RecDotState.h"

#include "ornaments/OrnamentClock.h"

RecDotState::RecDotState(QObject* parent) : RecDotState(OrnamentClock::system(), parent) {}

// The dot's 2.2 s fade looks as smooth at half the frames.
RecDotState::RecDotState(OrnamentClock& clock, QObject* parent) : OrnamentState(clock, 2, parent) {}

void RecDotState::start()
{
    m_fade.repeat(nowMs());
    runTicker();
}

void RecDotState::tick()
{
    const double opacity = 1.0 - 0.85 * m_fade.value(nowMs());
    if (opacity == m_dotOpacity)
        return;
    m_dotOpacity = opacity;
    emit dotOpacityChanged();
}
