/*
 * Keeps clock marks of what happened to the song and has check() compare their ages with the
 * limits. The event methods only set marks; check() gives the verdict, and the time between its
 * calls reveals a stopped process. Junk is tested first, then Frozen, then Undecodable.
 */
#include "engine/StallDetector.h"

StallDetector::StallDetector(Clock clock) : m_clock(std::move(clock))
{
    reset();
}

void StallDetector::reset()
{
    m_lastCheck = kNever;
    m_positionAt = m_clock();
    m_dataAt = kNever;
    m_troubleAt = kNever;
    m_failingSince = kNever;
    m_failureAt = kNever;
}

void StallDetector::positionMoved()
{
    m_positionAt = m_clock();
}

void StallDetector::dataArrived()
{
    m_dataAt = m_clock();
}

void StallDetector::networkTrouble()
{
    m_troubleAt = m_clock();
}

void StallDetector::decoderFailed()
{
    const qint64 now = m_clock();
    // Later failures leave the start of the run alone and move only m_failureAt.
    if (m_failingSince == kNever)
        m_failingSince = now;
    m_failureAt = now;
}

bool StallDetector::within(qint64 mark, qint64 ms) const
{
    return mark != kNever && m_clock() - mark < ms;
}

bool StallDetector::dataStopped() const
{
    return !within(m_dataAt, kFrozenMs);
}

StallDetector::Verdict StallDetector::check(const Situation& situation)
{
    const qint64 now = m_clock();
    m_lastGapMs = m_lastCheck != kNever && now - m_lastCheck > kGapMs ? now - m_lastCheck : 0;
    m_lastCheck = now;
    if (m_lastGapMs > 0) {
        // Checks at 5000 and 65000 give a gap of 60000: a position mark of 4900 becomes 64900, so
        // 100 ms old.
        for (qint64* mark :
             {&m_positionAt, &m_dataAt, &m_troubleAt, &m_failingSince, &m_failureAt}) {
            if (*mark != kNever)
                *mark += m_lastGapMs;
        }
    }
    if (m_failureAt != kNever && !within(m_failureAt, kFailingMs))
        m_failingSince = kNever;
    const bool retrying = within(m_troubleAt, kRetryDelayMs + kFrozenMs);
    if (situation.demuxerBusy && situation.restarted && !retrying && situation.readStuck &&
        situation.residentGrowth > kJunkBytes)
        return Verdict::Junk;
    // Trouble 5000 ms ago still counts as retrying (under 3000 + 4000), so the position may stand
    // still for 8000 ms instead of 4000.
    const bool still = !within(m_positionAt, retrying ? kRetriesFailedMs : kFrozenMs);
    if (situation.restarted && !situation.paused && (!situation.pausedForCache || dataStopped()) &&
        still)
        return Verdict::Frozen;
    if (m_failingSince != kNever && !within(m_failingSince, kFailingMs))
        return Verdict::Undecodable;
    return Verdict::Fine;
}
