#pragma once

#include "engine/AudioEngine.h"

#include <QStringList>

// Records what it is asked, in order, and reports only what a test tells it.
class FakeEngine final : public AudioEngine
{
    Q_OBJECT

public:
    using AudioEngine::AudioEngine;
    ~FakeEngine() override;

    void open(const QString& url, bool play, Done done = {}) override;
    void play() override;
    void pause() override;
    void seek(qint64 positionUs) override;
    void setVolume(double percent) override;
    void setBassBoost(int level, Done done = {}) override;
    void setNext(const QString& url) override;
    void setReportPace(ReportPace pace) override { reportPace = pace; }
    void deliverReports() override { ++deliveries; }

    // Completes the oldest open (or bass request) still waiting.
    void finishOpen(bool ok = true);
    void finishBass(bool ok = true);

    using AudioEngine::reportCompleted;
    using AudioEngine::reportDuration;
    using AudioEngine::reportJoin;
    using AudioEngine::reportPlaying;
    using AudioEngine::reportPosition;
    using AudioEngine::reportWaiting;

    QStringList calls;
    // Every next location announced, apart from the calls above.
    QStringList nexts;
    ReportPace reportPace = ReportPace::AtOnce;
    // Frames that asked for the held reports.
    int deliveries = 0;
    // Set by the destructor, so a test can see when the engine was released.
    // The destructor then reports playing changed and the song completed.
    static inline QStringList* releasedLog = nullptr;

private:
    QList<Done> m_opens;
    QList<Done> m_bassRequests;
};
