#include "support/FakeEngine.h"

FakeEngine::~FakeEngine()
{
    if (releasedLog)
        releasedLog->append(QStringLiteral("released"));
    // Reports after release must reach nobody: neither one the state guards
    // against nor the end of a song, which would ask this engine for more.
    reportPlaying(!playing());
    reportCompleted(true);
}

void FakeEngine::open(const QString& url, bool play, Done done)
{
    calls.append(QStringLiteral("open %1 play=%2").arg(url).arg(play));
    m_opens.append(std::move(done));
}

void FakeEngine::play()
{
    calls.append(QStringLiteral("play"));
}

void FakeEngine::pause()
{
    calls.append(QStringLiteral("pause"));
}

void FakeEngine::seek(qint64 positionUs)
{
    calls.append(QStringLiteral("seek %1").arg(positionUs));
}

void FakeEngine::setVolume(double percent)
{
    calls.append(QStringLiteral("volume %1").arg(percent));
}

void FakeEngine::setBassBoost(int level, Done done)
{
    calls.append(QStringLiteral("bass %1").arg(level));
    m_bassRequests.append(std::move(done));
}

void FakeEngine::setNext(const QString& url)
{
    nexts.append(url);
}

void FakeEngine::finishOpen(bool ok)
{
    Done done = m_opens.takeFirst();
    if (done)
        done(ok);
}

void FakeEngine::finishBass(bool ok)
{
    Done done = m_bassRequests.takeFirst();
    if (done)
        done(ok);
}
