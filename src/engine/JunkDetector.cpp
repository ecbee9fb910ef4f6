/*
 * Two signs are weighed at each check: bytes read since sound last arrived, and how long decoder
 * failures have gone on.
 */
#include "engine/JunkDetector.h"

JunkDetector::JunkDetector(Clock clock) : m_clock(std::move(clock))
{
    reset();
}

// The byte mark returns to zero, so bytesRead must count from the new stream's start.
void JunkDetector::reset()
{
    m_lastCheck = kNever;
    m_readAtSound = 0;
    m_failingSince = kNever;
    m_failureAt = kNever;
}

void JunkDetector::soundArrived(qint64 bytesRead)
{
    m_readAtSound = bytesRead;
}

void JunkDetector::decoderFailed()
{
    const qint64 now = m_clock();
    if (m_failingSince == kNever)
        m_failingSince = now;
    m_failureAt = now;
}

bool JunkDetector::within(qint64 mark, qint64 ms) const
{
    return mark != kNever && m_clock() - mark < ms;
}

JunkDetector::Verdict JunkDetector::check(qint64 bytesRead)
{
    const qint64 now = m_clock();
    m_lastGapMs = m_lastCheck != kNever && now - m_lastCheck > kGapMs ? now - m_lastCheck : 0;
    m_lastCheck = now;
    if (m_lastGapMs > 0) {
        // A failure at 5000, checked at 5050 and next at 9050, moves to 9000: still 50 ms old.
        for (qint64* mark : {&m_failingSince, &m_failureAt}) {
            if (*mark != kNever)
                *mark += m_lastGapMs;
        }
    }
    // Runs before the Undecodable test, so failures more than a second apart don't add up.
    if (m_failureAt != kNever && !within(m_failureAt, kFailingMs))
        m_failingSince = kNever;
    if (bytesRead - m_readAtSound > kJunkBytes)
        return Verdict::Junk;
    if (m_failingSince != kNever && !within(m_failingSince, kFailingMs))
        return Verdict::Undecodable;
    return Verdict::Fine;
}
