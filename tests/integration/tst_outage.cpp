// The station on a listener's network: a song host that goes away and comes
// back, a machine that sleeps, a host that lies about ranges. The real state
// and libmpv engine (null output) against real HTTPS hosts on loopback.
#include "app/ProcessSetup.h"
#include "catalogue/Catalogue.h"
#include "engine/MpvEngine.h"
#include "engine/MpvLibrary.h"
#include "state/PlayerScreenState.h"
#include "support/DesktopLocale.h"
#include "support/MisbehavingServer.h"
#include "support/SongServer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <unistd.h>

namespace {

const QStringList kFiles = {QStringLiteral("short-a.mp3"), QStringLiteral("long.mp3"),
                            QStringLiteral("short-b.mp3")};
constexpr int kLong = 1;

// How long the misbehaving host stays away, and how soon after it answers
// again the song must go on (the early pace of the tries, 5 s, and the time
// to fetch and sound).
constexpr int kAwaySeconds = 20;
constexpr qint64 kResumeWithinMs = 8000;

// The state as the program wires it, and what it went through: each
// completion, the largest step back of the position (sound heard again),
// and how long the song moved on (a song spliced with its own start moves on
// for longer than it lasts).
class Station
{
public:
    explicit Station(const QString& base, const QStringList& files = kFiles)
        : m_catalogue(Deployment{files, base, SongServer::caFile()}),
          m_state(m_catalogue,
                  std::make_unique<MpvEngine>(
                      MpvEngine::Config{SongServer::caFile(), QStringLiteral("null")}),
                  nullptr)
    {
        m_state.initState();
        QObject::connect(m_state.player(), &AudioEngine::completedChanged, [this](bool completed) {
            if (completed)
                ++m_completions;
        });
        QObject::connect(&m_state, &PlayerScreenState::indexChanged, [this] {
            m_highest = 0;
            m_movingBefore = m_movingMs;
        });
        QObject::connect(m_state.player(), &AudioEngine::positionChanged, [this](qint64 position) {
            m_sinceMoved.start();
            if (position > 0 && position < m_highest)
                m_backwards = std::max(m_backwards, m_highest - position);
            m_highest = std::max(m_highest, position);
        });
        m_ticks.setInterval(kTickMs);
        QObject::connect(&m_ticks, &QTimer::timeout, [this] {
            if (m_state.sounding() && m_sinceMoved.isValid() && m_sinceMoved.elapsed() < kMovingMs)
                m_movingMs += kTickMs;
        });
        m_ticks.start();
    }

    PlayerScreenState& state() { return m_state; }
    AudioEngine& engine() { return *m_state.player(); }
    int completions() const { return m_completions; }
    qint64 backwards() const { return m_backwards; }
    // How long the song before the current one moved on.
    qint64 movingMsOfLastSong() const { return m_movingBefore; }

private:
    Catalogue m_catalogue;
    PlayerScreenState m_state;
    // Positions come every few tens of milliseconds while a song moves on.
    static constexpr int kTickMs = 20;
    static constexpr int kMovingMs = 150;
    QTimer m_ticks;
    QElapsedTimer m_sinceMoved;
    int m_completions = 0;
    qint64 m_highest = 0;
    qint64 m_backwards = 0;
    qint64 m_movingMs = 0;
    qint64 m_movingBefore = 0;
};

int requestsFor(const MisbehavingServer& server, const QString& file)
{
    return int(server.requests().filter(file).size());
}

} // namespace

class TestOutage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QCOMPARE(MpvLibrary::load(), QString());
        setUpProcess();
    }

    // The host goes away mid-song for longer than the cache lasts, then
    // answers again: the song waits where it was heard and goes on from
    // there by itself, neither skipped nor ended nor heard twice. On a
    // German desktop too, where the C library's error texts are German.
    void waitsOutAnOutage_data()
    {
        QTest::addColumn<QString>("behaviour");
        QTest::addColumn<QByteArray>("locale");
        QTest::newRow("refusing") << QStringLiteral("away-refusing") << QByteArray();
        QTest::newRow("black hole") << QStringLiteral("away-silent") << QByteArray();
        // Taking the song up again then takes longer than the pace of tries.
        QTest::newRow("back over a slow link") << QStringLiteral("away-slow") << QByteArray();
        QTest::newRow("refusing, German desktop")
            << QStringLiteral("away-refusing") << QByteArray("de_DE.UTF-8");
        QTest::newRow("black hole, German desktop")
            << QStringLiteral("away-silent") << QByteArray("de_DE.UTF-8");
    }

    void waitsOutAnOutage()
    {
        QFETCH(QString, behaviour);
        QFETCH(QByteArray, locale);
        const DesktopLocale desktop(locale);
        QVERIFY2(desktop.isAvailable(), "the locale is not generated: run scripts/setup.sh");
        MisbehavingServer server(mediaPath(QStringLiteral("test/songs")),
                                 {QStringLiteral("--away-seconds"), QString::number(kAwaySeconds)});
        QVERIFY(server.start());
        Station station(server.url(behaviour, QString()));
        QSignalSpy interruptions(&station.engine(), &AudioEngine::interrupted);
        station.state().loadTrack(kLong);
        QTRY_VERIFY_WITH_TIMEOUT(station.state().sounding(), 10000);

        QElapsedTimer outage;
        outage.start();
        QTRY_VERIFY_WITH_TIMEOUT(station.state().waiting(), 40000);
        const qint64 heldAt = station.state().position();
        QVERIFY(heldAt > 3'000'000);
        // While it waits: the time stands still, the bars rest, the button
        // still says the listener asked to play.
        QVERIFY(station.state().playing());
        QVERIFY(!station.state().sounding());
        QCOMPARE(interruptions.count(), 1);
        QCOMPARE(interruptions.at(0).at(0).value<AudioEngine::Interruption>(),
                 AudioEngine::Interruption::Cut);
        // Held: two seconds pass and the time has not moved.
        QTest::qWait(2000);
        QCOMPARE(station.state().position(), heldAt);
        QVERIFY(station.state().playing());

        // The host went away within seconds of the song starting; it answers
        // again kAwaySeconds after.
        QTRY_VERIFY_WITH_TIMEOUT(!station.state().waiting(), kAwaySeconds * 1000 + kResumeWithinMs);
        QVERIFY(station.state().playing());
        QTRY_VERIFY_WITH_TIMEOUT(station.state().position() > heldAt + 2'000'000, 10000);
        QCOMPARE(station.state().index(), kLong);
        QCOMPARE(station.completions(), 0);
        QVERIFY2(station.backwards() < 300'000, qPrintable(QString::number(station.backwards())));
        // Tried again and again at the pace of the outage, not in a loop.
        const int requests = requestsFor(server, kFiles.at(kLong));
        QVERIFY2(requests >= 3 && requests <= 40, qPrintable(QString::number(requests)));
    }

    // Pause while it waits: no more tries. Play: a try at once, and once the
    // host answers, the song from where it was heard.
    void pauseStopsTheTriesAndPlayGoesOn()
    {
        MisbehavingServer server(mediaPath(QStringLiteral("test/songs")),
                                 {QStringLiteral("--away-seconds"), QString::number(kAwaySeconds)});
        QVERIFY(server.start());
        Station station(server.url(QStringLiteral("away-refusing"), QString()));
        station.state().loadTrack(kLong);
        QTRY_VERIFY_WITH_TIMEOUT(station.state().waiting(), 40000);
        const qint64 heldAt = station.state().position();

        station.state().togglePlay();
        QTRY_VERIFY(!station.state().playing());
        QVERIFY(!station.state().waiting());
        const int requests = requestsFor(server, kFiles.at(kLong));
        // Paused, it no longer asks its host: a while passes without a request.
        QTest::qWait(6000);
        QCOMPARE(requestsFor(server, kFiles.at(kLong)), requests);
        QCOMPARE(station.state().position(), heldAt);

        station.state().togglePlay();
        QVERIFY(station.state().playing());
        QVERIFY(station.state().waiting());
        QTRY_VERIFY_WITH_TIMEOUT(requestsFor(server, kFiles.at(kLong)) > requests, 1500);
        QTRY_VERIFY_WITH_TIMEOUT(station.state().sounding(), kAwaySeconds * 1000 + kResumeWithinMs);
        QTRY_VERIFY_WITH_TIMEOUT(station.state().position() > heldAt + 1'000'000, 10000);
        QCOMPARE(station.state().index(), kLong);
        QCOMPARE(station.completions(), 0);
        QVERIFY2(station.backwards() < 300'000, qPrintable(QString::number(station.backwards())));
    }

    // No network when the listener presses play: the song waits for its
    // host, and sounds once it answers.
    void playWithNoNetworkYet()
    {
        SongServer server;
        Station station(server.baseUrl());
        station.state().togglePlay();
        QTRY_VERIFY_WITH_TIMEOUT(station.state().waiting(), 5000);
        QVERIFY(station.state().playing());
        // It goes on waiting while there is no network.
        QTest::qWait(3000);
        QVERIFY(station.state().waiting());
        QVERIFY(server.start());
        QElapsedTimer back;
        back.start();
        QTRY_VERIFY_WITH_TIMEOUT(station.state().sounding(), kResumeWithinMs);
        qInfo() << "sounding" << back.elapsed() << "ms after the host answered";
        QCOMPARE(station.state().index(), 0);
        QVERIFY(station.state().position() < 1'000'000);
    }

    // The machine sleeps mid-song (the process stopped, then continued):
    // the song goes on where it was, with no cut and no wait.
    void sleepsAndWakes()
    {
        SongServer server;
        QVERIFY(server.start());
        Station station(
            server.baseUrl().replace(QStringLiteral("/songs/"), QStringLiteral("/paced/")));
        QSignalSpy interruptions(&station.engine(), &AudioEngine::interrupted);
        station.state().loadTrack(kLong);
        QTRY_VERIFY_WITH_TIMEOUT(station.state().position() > 3'000'000, 10000);
        const QString pid = QString::number(getpid());
        QElapsedTimer clock;
        clock.start();
        QVERIFY(QProcess::startDetached(
            QStringLiteral("/bin/sh"),
            {QStringLiteral("-c"),
             QStringLiteral("sleep 0.2; kill -STOP %1; sleep 12; kill -CONT %1").arg(pid)}));
        QTRY_VERIFY_WITH_TIMEOUT(clock.elapsed() > 12'000, 20000);
        const qint64 wokeAt = station.state().position();
        QTRY_VERIFY_WITH_TIMEOUT(station.state().position() > wokeAt + 2'000'000, 5000);
        QCOMPARE(interruptions.count(), 0);
        QVERIFY(!station.state().waiting());
        QVERIFY(station.state().sounding());
        QCOMPARE(station.state().index(), kLong);
        QCOMPARE(station.completions(), 0);
        QVERIFY2(station.backwards() < 300'000, qPrintable(QString::number(station.backwards())));
    }

    // The song is dropped half-way and the resume is answered in each of
    // the ways a host may: the song still sounds once, whole, in order,
    // and the next one follows.
    void resumeAnsweredAnyWay_data()
    {
        QTest::addColumn<QString>("behaviour");
        QTest::newRow("206 from the place") << QStringLiteral("cut-ranged");
        QTest::newRow("200 from byte 0") << QStringLiteral("ranges-from-zero");
        QTest::newRow("416") << QStringLiteral("ranges-416");
        QTest::newRow("short 206") << QStringLiteral("ranges-short");
    }

    void resumeAnsweredAnyWay()
    {
        QFETCH(QString, behaviour);
        MisbehavingServer server(mediaPath(QStringLiteral("test/songs")));
        QVERIFY(server.start());
        const QString song = QStringLiteral("variants/cbr128.mp3");
        Station station(server.url(behaviour, QString()),
                        {QStringLiteral("short-a.mp3"), song, QStringLiteral("long.mp3")});
        station.state().loadTrack(1);
        QTRY_COMPARE_WITH_TIMEOUT(station.state().index(), 2, 30000);
        QCOMPARE(station.completions(), 1);
        QVERIFY2(station.backwards() < 300'000, qPrintable(QString::number(station.backwards())));
        // Three seconds of song, sounded once: its end came as the real end
        // (a completion), and nothing was heard twice.
        const qint64 moved = station.movingMsOfLastSong();
        QVERIFY2(moved < 3900, qPrintable(QString::number(moved)));
        QVERIFY2(server.requests().filter(QStringLiteral("cbr128")).size() >= 2,
                 qPrintable(server.requests().join(u',')));
    }
};

QTEST_GUILESS_MAIN(TestOutage)
#include "tst_outage.moc"
