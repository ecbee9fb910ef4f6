/*
 * Runs an ornament's life cycle: placing it calls start() once, and its frames reach tick()
 * through a ticker made on demand. Disposal clears the placed mark and deletes that ticker.
 */
#include "ornaments/OrnamentState.h"

#include "ornaments/FrameTicker.h"
#include "ornaments/OrnamentClock.h"

OrnamentState::OrnamentState(OrnamentClock& clock, int everyNth, QObject* parent)
    : QObject(parent), m_clock(clock), m_everyNth(everyNth)
{
}

OrnamentState::~OrnamentState()
{
    dispose();
}

void OrnamentState::initState()
{
    if (m_placed)
        return;
    // Set before start() so that start() already sees placed() as true.
    m_placed = true;
    start();
}

void OrnamentState::dispose()
{
    m_placed = false;
    delete m_ticker;
    // Cleared so that a second dispose, such as the destructor's, deletes nothing twice.
    m_ticker = nullptr;
}

void OrnamentState::classBegin() {}

void OrnamentState::componentComplete()
{
    initState();
}

qint64 OrnamentState::nowMs() const
{
    return m_clock.nowMs();
}

void OrnamentState::runTicker()
{
    if (!m_ticker)
        m_ticker = new FrameTicker([this] { tick(); }, this, m_everyNth);
    m_ticker->start();
}

void OrnamentState::stopTicker()
{
    if (m_ticker)
        m_ticker->stop();
}
