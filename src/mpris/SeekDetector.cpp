/*
 * Compares each position with the last one, plus the time passed while playing.
 */
#include "mpris/SeekDetector.h"

void SeekDetector::rebase(qint64 position, qint64 nowUs)
{
    m_position = position;
    m_time = nowUs;
}

bool SeekDetector::jumped(qint64 position, bool playing, qint64 nowUs)
{
    // From 10 s, playing, 2 s later: 9 s to 13 s is no jump.
    const qint64 reach = m_position + (playing ? nowUs - m_time : 0);
    const bool jump = position > reach + kToleranceUs || position < m_position - kToleranceUs;
    rebase(position, nowUs);
    return jump;
}
