// The listener's sound server: killed mid-song and started again, not yet
// running when the player starts, a sink that goes away or a new default.
// The real state and libmpv engine, its usual sound outputs, against a
// private PulseAudio whose null sinks' monitors tell what was heard.
#include "app/ProcessSetup.h"
#include "catalogue/Catalogue.h"
#include "engine/MpvEngine.h"
#include "engine/MpvLibrary.h"
#include "state/PlayerScreenState.h"
#include "support/SongServer.h"
#include "support/SoundServer.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

namespace {

constexpr int kLong = 0;

// The output is reopened at least every two seconds while none sounds, and
// sound follows within a second of a try that finds the server: three
// seconds, and one more for a busy machine to run the player.
constexpr int kSoundWithinMs = 4000;
// A try at once sounds within about two seconds here, most of it PulseAudio
// starting the new stream; a try at the steady pace would take two more.
constexpr int kAtOnceMs = 2800;

// The state as the program wires it, with its usual sound outputs, and what
// it went through: each completion, and the largest step back of the
// position once it had moved on.
class Station
{
public:
    explicit Station(const QString& base)
        : m_catalogue(Deployment{{QStringLiteral("long.mp3"), QStringLiteral("short-a.mp3")},
                                 base,
                                 SongServer::caFile()}),
          m_state(m_catalogue,
                  std::make_unique<MpvEngine>(MpvEngine::Config{SongServer::caFile(), {}}), nullptr)
    {
        m_state.initState();
        QObject::connect(m_state.player(), &AudioEngine::completedChanged, [this](bool completed) {
            if (completed)
                ++m_completions;
        });
        QObject::connect(m_state.player(), &AudioEngine::positionChanged, [this](qint64 position) {
            m_backwards = std::max(m_backwards, m_highest - position);
            m_highest = std::max(m_highest, position);
        });
    }

    PlayerScreenState& state() { return m_state; }
    int completions() const { return m_completions; }
    qint64 backwards() const { return m_backwards; }

private:
    Catalogue m_catalogue;
    PlayerScreenState m_state;
    int m_completions = 0;
    qint64 m_highest = 0;
    qint64 m_backwards = 0;
};

} // namespace

class TestSoundServer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QCOMPARE(MpvLibrary::load(), QString());
        setUpProcess();
        SoundServer probe;
        if (!probe.start())
            QSKIP(qPrintable(QStringLiteral("PulseAudio cannot run here (%1): the sound "
                                            "server's comings and goings are not tested")
                                 .arg(probe.problem())));
        QVERIFY(m_songs.start());
    }

    // No sound server for a while, mid-song or from the start: the song is
    // held where it was last heard, shown playing, and goes on by itself
    // from there within seconds of the server's return.
    void soundComesBack_data()
    {
        QTest::addColumn<bool>("atStart");
        QTest::newRow("killed mid-song, started again") << false;
        QTest::newRow("absent at start-up, then started") << true;
    }

    void soundComesBack()
    {
        QFETCH(bool, atStart);
        SoundServer sound;
        if (!atStart)
            QVERIFY2(sound.start(), qPrintable(sound.problem()));
        Station station(m_songs.baseUrl());
        station.state().loadTrack(kLong);
        qint64 lastHeard = 0;
        if (!atStart) {
            QTRY_VERIFY_WITH_TIMEOUT(station.state().position() > 2'000'000, 10000);
            QVERIFY(sound.record());
            QTRY_VERIFY_WITH_TIMEOUT(sound.soundAfterMs() >= 0, 3000);
            lastHeard = station.state().position();
            sound.kill();
        }
        QTRY_VERIFY_WITH_TIMEOUT(station.state().waiting(), 5000);
        const qint64 heldAt = station.state().position();
        QVERIFY2(heldAt >= lastHeard && heldAt < lastHeard + 1'000'000,
                 qPrintable(QStringLiteral("%1 %2").arg(heldAt).arg(lastHeard)));
        // Held: the time stands still, the bars rest, the button still says
        // the listener asked to play, and no end comes.
        QTest::qWait(3000);
        QCOMPARE(station.state().position(), heldAt);
        QVERIFY(station.state().playing());
        QVERIFY(station.state().waiting());
        QVERIFY(!station.state().sounding());

        QVERIFY2(sound.start(), qPrintable(sound.problem()));
        QVERIFY(sound.record());
        QTRY_VERIFY_WITH_TIMEOUT(sound.soundAfterMs() >= 0, kSoundWithinMs);
        qInfo() << "sound" << sound.soundAfterMs() << "ms after the server answered again";
        QTRY_VERIFY(station.state().sounding());
        QTRY_VERIFY_WITH_TIMEOUT(station.state().position() > heldAt + 1'000'000, 5000);
        QCOMPARE(station.state().index(), kLong);
        QCOMPARE(station.completions(), 0);
        QVERIFY2(station.backwards() < 300'000, qPrintable(QString::number(station.backwards())));
    }

    // Paused while held, nothing is tried; play (or another song) tries at
    // once, and sounds as soon as the server is there.
    void pauseWhileHeld()
    {
        QFETCH(bool, next);
        SoundServer sound;
        Station station(m_songs.baseUrl());
        station.state().loadTrack(kLong);
        QTRY_VERIFY_WITH_TIMEOUT(station.state().waiting(), 5000);
        station.state().togglePlay();
        QTRY_VERIFY(!station.state().playing());
        QVERIFY(!station.state().waiting());
        QVERIFY2(sound.start(), qPrintable(sound.problem()));
        QVERIFY(sound.record());
        QTest::qWait(2500);
        QCOMPARE(sound.soundAfterMs(), -1);
        QVERIFY(!station.state().playing());

        QVERIFY(sound.record());
        if (next)
            station.state().nextTrack();
        else
            station.state().togglePlay();
        QVERIFY(station.state().playing());
        QTRY_VERIFY_WITH_TIMEOUT(sound.soundAfterMs() >= 0, kAtOnceMs);
        qInfo() << "sound" << sound.soundAfterMs() << "ms after the listener asked";
        QTRY_VERIFY(station.state().sounding());
        QCOMPARE(station.state().index(), next ? 1 : kLong);
        QCOMPARE(station.completions(), 0);
    }

    void pauseWhileHeld_data()
    {
        QTest::addColumn<bool>("next");
        QTest::newRow("play") << false;
        QTest::newRow("next") << true;
    }

    // The sink in use goes away, or another becomes the default: the song
    // plays on, on a sink that exists, without a stop.
    void sinkChanges_data()
    {
        QTest::addColumn<bool>("unload");
        QTest::newRow("the sink in use is unloaded") << true;
        QTest::newRow("another sink becomes the default") << false;
    }

    void sinkChanges()
    {
        QFETCH(bool, unload);
        SoundServer sound;
        QVERIFY2(sound.start(), qPrintable(sound.problem()));
        const QString other = QStringLiteral("tavro_b");
        QVERIFY(sound.addSink(other) >= 0);
        Station station(m_songs.baseUrl());
        QSignalSpy interruptions(station.state().player(), &AudioEngine::interrupted);
        station.state().loadTrack(kLong);
        QTRY_VERIFY_WITH_TIMEOUT(station.state().position() > 2'000'000, 10000);
        QVERIFY(sound.record(other));
        if (unload)
            QVERIFY(sound.unloadModule(sound.moduleOf(QLatin1StringView(SoundServer::kSink))));
        else
            QVERIFY(sound.setDefaultSink(other));
        QTRY_VERIFY_WITH_TIMEOUT(sound.soundAfterMs() >= 0, kSoundWithinMs);
        qInfo() << "sound on the other sink after" << sound.soundAfterMs() << "ms";
        const qint64 at = station.state().position();
        QTRY_VERIFY_WITH_TIMEOUT(station.state().position() > at + 1'000'000, 5000);
        QVERIFY(station.state().sounding());
        QCOMPARE(interruptions.count(), 0);
        QCOMPARE(station.completions(), 0);
        QCOMPARE(station.state().index(), kLong);
    }

private:
    SongServer m_songs;
};

QTEST_GUILESS_MAIN(TestSoundServer)
#include "tst_soundserver.moc"
