// The libmpv engine against the real song server over HTTPS, null output.
#include "app/ProcessSetup.h"
#include "catalogue/Catalogue.h"
#include "engine/MpvEngine.h"
#include "engine/MpvLibrary.h"
#include "state/PlayerScreenState.h"
#include "support/MisbehavingServer.h"
#include "support/SongServer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QUrl>

namespace {

const QString kShortA = QStringLiteral("short-a.mp3");
const QString kShortB = QStringLiteral("short-b.mp3");
const QString kLong = QStringLiteral("long.mp3");

std::unique_ptr<MpvEngine> makeEngine()
{
    return std::make_unique<MpvEngine>(
        MpvEngine::Config{SongServer::caFile(), QStringLiteral("null")});
}

// Waits until the engine reports playing, or gives up.
bool waitPlaying(MpvEngine& engine, int ms = 10000)
{
    return QTest::qWaitFor([&] { return engine.playing(); }, ms);
}

// The MP3 variants made at set-up, and how long each really plays.
struct Variant
{
    const char* file;
    double seconds;
};
constexpr Variant kVariants[] = {
    {"cbr128.mp3", 3},   {"vbr-xing.mp3", 3},  {"vbr-no-xing.mp3", 3}, {"abr.mp3", 3},
    {"mono-22k.mp3", 3}, {"mpeg2-16k.mp3", 3}, {"cbr320.mp3", 3},      {"id3v2-cover.mp3", 3},
    {"apev2.mp3", 3},    {"id3v1.mp3", 3},     {"gapless.mp3", 2.345},
};

// The engine's warnings: what the console shows without logging rules.
class EngineWarnings
{
public:
    EngineWarnings() : m_previous(qInstallMessageHandler(&EngineWarnings::take)) { s_seen.clear(); }
    ~EngineWarnings() { qInstallMessageHandler(m_previous); }
    EngineWarnings(const EngineWarnings&) = delete;
    EngineWarnings& operator=(const EngineWarnings&) = delete;

    const QStringList& seen() const { return s_seen; }

private:
    static void take(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        if (type == QtWarningMsg && qstrcmp(context.category, "tavro.engine") == 0)
            s_seen.append(text);
    }

    static inline QStringList s_seen;
    QtMessageHandler m_previous;
};

} // namespace

class TestMpvEngine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QCOMPARE(MpvLibrary::load(), QString());
        setUpProcess();
        QVERIFY(m_server.start());
        QVERIFY(m_misbehaving.start());
    }

    void opensPausedThenPlays()
    {
        auto engine = makeEngine();
        QVERIFY(engine->isValid());
        bool accepted = false;
        engine->open(m_server.url(kLong), false, [&](bool ok) { accepted = ok; });
        QTRY_VERIFY(accepted);
        QTRY_VERIFY_WITH_TIMEOUT(engine->duration() > 39'000'000, 10000);
        // Opened paused, it stays silent: nothing starts it within a while.
        QTest::qWait(300);
        QVERIFY(!engine->playing());
        QCOMPARE(engine->position(), 0);

        engine->play();
        QVERIFY(waitPlaying(*engine));
        QTRY_VERIFY_WITH_TIMEOUT(engine->position() > 200'000, 5000);

        engine->pause();
        QTRY_VERIFY(!engine->playing());
    }

    void reportsOneCompletionAtTheNaturalEnd()
    {
        auto engine = makeEngine();
        QSignalSpy completed(engine.get(), &AudioEngine::completedChanged);
        QSignalSpy playing(engine.get(), &AudioEngine::playingChanged);
        engine->open(m_server.url(kShortA), true);
        QTRY_COMPARE_WITH_TIMEOUT(completed.count(), 1, 15000);
        QCOMPARE(completed.at(0).at(0).toBool(), true);
        QCOMPARE(playing.count(), 2); // true, then false at the end
        // No second completion follows.
        QTest::qWait(500);
        QCOMPARE(completed.count(), 1);
    }

    void aFinishedSongStartsAgainFromItsBeginning()
    {
        // What repeat "one" asks at each end: seek to zero, then play.
        auto engine = makeEngine();
        QSignalSpy completed(engine.get(), &AudioEngine::completedChanged);
        engine->open(m_server.url(kShortA), true);
        for (int end = 1; end <= 2; ++end) {
            QTRY_VERIFY_WITH_TIMEOUT(engine->completed(), 15000);
            QVERIFY(!engine->playing());
            engine->seek(0);
            engine->play();
            QVERIFY(waitPlaying(*engine));
            QVERIFY(engine->position() < 1'000'000);
        }
        QCOMPARE(completed.count(), 4); // true, false at each seek
    }

    void aBurstOfOpensLoadsOnlyTheLast()
    {
        SongServer server;
        QVERIFY(server.start());
        auto engine = makeEngine();
        QSignalSpy completed(engine.get(), &AudioEngine::completedChanged);
        int accepted = 0;
        for (int i = 0; i < 30; ++i)
            engine->open(server.url(i % 2 ? kShortA : QStringLiteral("short-b.mp3")), true,
                         [&](bool) { ++accepted; });
        engine->setVolume(50);
        engine->open(server.url(kLong), true, [&](bool) { ++accepted; });
        QVERIFY(waitPlaying(*engine));
        QTRY_VERIFY_WITH_TIMEOUT(engine->duration() > 39'000'000, 5000);
        QCOMPARE(completed.count(), 0);
        // The first open was already on its way; the 29 after it were
        // replaced before they were sent.
        QFile log(server.accessLog());
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY2(log.readAll().count("GET /songs/") <= 3, "the replaced opens were fetched");
        QCOMPARE(accepted, 1);
    }

    void encodedNamesPlay()
    {
        auto engine = makeEngine();
        engine->open(m_server.url(QStringLiteral("name with space & [x].mp3")), true);
        QVERIFY(waitPlaying(*engine));
    }

    void seekJumpsAndClearsCompletion()
    {
        auto engine = makeEngine();
        engine->open(m_server.url(kLong), true);
        QVERIFY(waitPlaying(*engine));
        engine->seek(30'000'000);
        QTRY_VERIFY_WITH_TIMEOUT(engine->position() >= 30'000'000, 5000);
        QVERIFY(engine->position() < 33'000'000);
        engine->seek(1'000'000);
        QTRY_VERIFY_WITH_TIMEOUT(engine->position() < 3'000'000, 5000);
    }

    void bassLevelsMakeTheirFilter_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("filter");
        QTest::newRow("0") << 0 << QString();
        QTest::newRow("1") << 1 << QStringLiteral("bass=g=4:f=140:w=0.5");
        QTest::newRow("5") << 5 << QStringLiteral("bass=g=17:f=140:w=0.5");
        QTest::newRow("7") << 7 << QStringLiteral("bass=g=23:f=140:w=0.5");
        QTest::newRow("10") << 10 << QStringLiteral("bass=g=33:f=140:w=0.5");
    }

    void bassLevelsMakeTheirFilter()
    {
        QFETCH(int, level);
        QFETCH(QString, filter);
        QCOMPARE(MpvEngine::bassFilter(level), filter);
    }

    void setsAndClearsTheAudioFilter()
    {
        auto engine = makeEngine();
        engine->open(m_server.url(kLong), true);
        QVERIFY(waitPlaying(*engine));
        // Every level's filter is taken; a filter libmpv does not know is
        // refused, which the engine reports.
        const auto answerTo = [](const auto& request) {
            std::optional<bool> answer;
            request([&answer](bool ok) { answer = ok; });
            (void)QTest::qWaitFor([&answer] { return answer.has_value(); });
            return answer;
        };
        for (int level : {5, 0, 10}) {
            QCOMPARE(answerTo([&](AudioEngine::Done done) { engine->setBassBoost(level, done); }),
                     std::optional<bool>(true));
        }
        QCOMPARE(answerTo([&](AudioEngine::Done done) {
                     engine->setEngineProperty(QStringLiteral("af"),
                                               QStringLiteral("nosuchfilter=1"), done);
                 }),
                 std::optional<bool>(false));
        QVERIFY(engine->playing());
    }

    void refusesFailingSongsWithoutCompleting_data()
    {
        QTest::addColumn<QString>("certificate");
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("tls");
        QTest::newRow("untrusted certificate") << "untrusted" << kShortA << true;
        QTest::newRow("wrong host") << "wronghost" << kShortA << true;
        QTest::newRow("404") << "server"
                             << "no such song.mp3" << false;
    }

    void refusesFailingSongsWithoutCompleting()
    {
        QFETCH(QString, certificate);
        QFETCH(QString, file);
        QFETCH(bool, tls);
        SongServer server(mediaPath(QStringLiteral("test/songs")), certificate);
        QVERIFY(server.start());
        auto engine = makeEngine();
        QSignalSpy completed(engine.get(), &AudioEngine::completedChanged);
        QSignalSpy playing(engine.get(), &AudioEngine::playingChanged);
        const EngineWarnings warnings;
        engine->open(server.url(file), true);
        // Refused, nothing ever sounds or ends: a while passes with neither.
        QTest::qWait(3000);
        QCOMPARE(playing.count(), 0);
        QCOMPARE(completed.count(), 0);
        QCOMPARE(engine->duration(), 0);
        // Asked again, refused again: a failing certificate is said once,
        // with its host, however often it fails until a song sounds.
        engine->open(server.url(file), true);
        QTest::qWait(1000);
        QCOMPARE(warnings.seen().size(), tls ? 1 : 0);
        if (tls) {
            const QString& told = warnings.seen().first();
            QVERIFY2(told.contains(QUrl(server.url(file)).host()) &&
                         told.contains(QStringLiteral("failed TLS")),
                     qPrintable(told));
        }
    }

    void aCutStreamNeverCompletes()
    {
        SongServer server;
        QVERIFY(server.start());
        auto engine = makeEngine();
        QSignalSpy completed(engine.get(), &AudioEngine::completedChanged);
        // Paced just above the bit rate, so the song is still arriving.
        engine->open(
            server.baseUrl().replace(QStringLiteral("/songs/"), QStringLiteral("/paced/")) + kLong,
            true);
        QVERIFY(waitPlaying(*engine));
        QTRY_VERIFY_WITH_TIMEOUT(engine->position() > 3'000'000, 10000);
        server.stop(true);
        // libmpv retries and plays what it holds, which libmpv then ends as if
        // done: the engine holds the song there and waits for its host.
        QTRY_VERIFY_WITH_TIMEOUT(engine->waiting(), 60000);
        QVERIFY(engine->playing());
        // Held, it is never ended: no completion follows.
        QTest::qWait(500);
        QCOMPARE(completed.count(), 0);
        QVERIFY(engine->position() < 30'000'000);
    }

    // The host goes silent mid-song and libmpv's demuxer waits in a read of
    // the song's stream: another song, or quitting, ends that read at once
    // rather than when the host answers (which it never does here).
    void aReadBlockedInAnOutageIsCancelled_data()
    {
        QTest::addColumn<bool>("quit"); // else another song is opened
        QTest::newRow("another song") << false;
        QTest::newRow("quitting") << true;
    }

    void aReadBlockedInAnOutageIsCancelled()
    {
        QFETCH(bool, quit);
        MisbehavingServer server(mediaPath(QStringLiteral("test/songs")),
                                 {QStringLiteral("--away-after"), QStringLiteral("1"),
                                  QStringLiteral("--away-seconds"), QStringLiteral("600")});
        QVERIFY(server.start());
        auto engine = makeEngine();
        engine->open(server.url(QStringLiteral("away-silent"), kLong), true);
        QVERIFY(waitPlaying(*engine));
        QTRY_VERIFY_WITH_TIMEOUT(engine->waiting(), 30000);
        QElapsedTimer clock;
        clock.start();
        if (quit) {
            engine.reset();
            qInfo() << "quit in" << clock.elapsed() << "ms";
            // Blocked, libmpv's end would wait for the host's ten minutes.
            QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
            return;
        }
        engine->open(m_server.url(kShortA), true);
        QTRY_VERIFY_WITH_TIMEOUT(engine->playing() && !engine->waiting() && engine->position() > 0,
                                 10000);
        qInfo() << "the next song sounded" << clock.elapsed() << "ms after it was opened";
    }

    // Whatever the file, a song that arrives whole ends once, at its real end
    // (not at the length libmpv estimates: a VBR song without a header is
    // estimated far longer); one the server cuts, or that is not there,
    // never ends.
    void endsOnceAtItsRealEnd_data()
    {
        QTest::addColumn<QString>("where"); // nginx, or a behaviour of the misbehaving server
        QTest::addColumn<QString>("file");
        QTest::addColumn<double>("seconds"); // its real length
        QTest::addColumn<bool>("ends");
        for (const Variant& v : kVariants) {
            QTest::addRow("%s", v.file) << "nginx" << v.file << v.seconds << true;
            QTest::addRow("%s cut", v.file) << "cut" << v.file << v.seconds << false;
        }
        for (const char* file : {"cbr128.mp3", "vbr-no-xing.mp3"}) {
            QTest::addRow("%s chunked", file) << "chunked" << file << 3.0 << true;
            QTest::addRow("%s chunked, cut", file) << "cut-chunked" << file << 3.0 << false;
        }
        QTest::newRow("404") << "nginx"
                             << "no such song.mp3" << 3.0 << false;
    }

    void endsOnceAtItsRealEnd()
    {
        QFETCH(QString, where);
        QFETCH(QString, file);
        QFETCH(double, seconds);
        QFETCH(bool, ends);
        const QString variant = QStringLiteral("variants/") + file;
        const QString url = where == QStringLiteral("nginx") ? m_server.baseUrl() + variant
                                                             : m_misbehaving.url(where, variant);
        auto engine = makeEngine();
        QSignalSpy completed(engine.get(), &AudioEngine::completedChanged);
        QSignalSpy interrupted(engine.get(), &AudioEngine::interrupted);
        QElapsedTimer sounding;
        QObject::connect(engine.get(), &AudioEngine::playingChanged, [&](bool playing) {
            if (playing && !sounding.isValid())
                sounding.start();
        });
        engine->open(url, true);
        if (ends) {
            QTRY_COMPARE_WITH_TIMEOUT(completed.count(), 1, 20000);
            // At the real end, in real time: not early, not after a wait.
            QVERIFY2(sounding.elapsed() >= seconds * 1000 - 600,
                     qPrintable(QString::number(sounding.elapsed())));
            QVERIFY2(std::abs(engine->position() / 1e6 - seconds) < 0.6,
                     qPrintable(QString::number(engine->position())));
        } else {
            // Held short of the end, where the server cut it (at half the
            // file, which for the cover art is within the tag), waiting for
            // the rest; or never started. Either way the engine says why.
            QTRY_VERIFY_WITH_TIMEOUT(!interrupted.isEmpty(), 20000);
            // What came before the cut may still be playing out.
            QTRY_VERIFY_WITH_TIMEOUT(engine->waiting() || !engine->playing(), 10000);
            QVERIFY2(engine->position() < seconds * 1e6 * 0.75,
                     qPrintable(QString::number(engine->position())));
        }
        // Nothing ends it (again) afterwards.
        QTest::qWait(1000);
        QCOMPARE(completed.count(), ends ? 1 : 0);
    }

    void anOldSongsEndIsNotTheNewOnes()
    {
        auto engine = makeEngine();
        QSignalSpy completed(engine.get(), &AudioEngine::completedChanged);
        engine->open(m_server.url(kShortA), true);
        QVERIFY(waitPlaying(*engine));
        // Replace the song just as it ends.
        QTRY_VERIFY_WITH_TIMEOUT(engine->position() > 1'400'000, 5000);
        engine->open(m_server.url(kLong), true);
        QVERIFY(QTest::qWaitFor([&] { return engine->position() > 1'000'000; }, 10000));
        QCOMPARE(completed.count(), 0);
    }

    void joinsTheNextSongAndPlaysOn()
    {
        SongServer server;
        QVERIFY(server.start());
        auto engine = makeEngine();
        QList<bool> ends; // joined() at each completion
        connect(engine.get(), &AudioEngine::completedChanged, this, [&](bool completed) {
            if (completed)
                ends.append(engine->joined());
        });
        QSignalSpy playing(engine.get(), &AudioEngine::playingChanged);
        QSignalSpy durations(engine.get(), &AudioEngine::durationChanged);
        engine->open(server.url(kShortA), true);
        engine->setNext(server.url(kShortB));
        QTRY_COMPARE_WITH_TIMEOUT(ends.size(), 1, 15000);
        QCOMPARE(ends.at(0), true);
        // The joined song reports from its start and, with nothing after it,
        // ends as any song does.
        QTRY_COMPARE_WITH_TIMEOUT(ends.size(), 2, 15000);
        QCOMPARE(ends.at(1), false);
        QCOMPARE(playing.count(), 2);   // on at the start, off only at the very end
        QCOMPARE(durations.count(), 3); // A's, zero at the join, B's
        QFile log(server.accessLog());
        QVERIFY(log.open(QIODevice::ReadOnly));
        QCOMPARE(log.readAll().count("GET /songs/short-b.mp3"), 1);
    }

    void batchesReportsWhileUnseen_data()
    {
        QTest::addColumn<bool>("slowHost");
        QTest::newRow("received whole") << false;
        // Still arriving at a station's pace: the engine keeps asking libmpv
        // how far it has read, for itself, not for the listener.
        QTest::newRow("from a slow host") << true;
    }

    // Unseen, positions come a few times a second rather than at libmpv's
    // pace, while the join, the end and a pause asked meanwhile behave as
    // they do in sight.
    void batchesReportsWhileUnseen()
    {
        QFETCH(bool, slowHost);
        SongServer server;
        QVERIFY(server.start());
        // Throttled to 24 KiB/s, and never away within the test.
        MisbehavingServer slow(mediaPath(QStringLiteral("test/songs")),
                               {QStringLiteral("--away-after"), QStringLiteral("1000")});
        QVERIFY(slow.start());
        auto engine = makeEngine();
        engine->setReportPace(AudioEngine::ReportPace::Batched);
        QSignalSpy positions(engine.get(), &AudioEngine::positionChanged);
        engine->open(
            slowHost ? slow.url(QStringLiteral("away-refusing"), kLong) : server.url(kLong), true);
        QVERIFY(waitPlaying(*engine));
        // Past the song's first second, when its fetch still asks for more.
        QTest::qWait(1000);
        positions.clear();
        QTest::qWait(2000);
        QVERIFY2(positions.count() >= 2 && positions.count() <= 8,
                 qPrintable(QString::number(positions.count())));
        engine->pause();
        QTRY_VERIFY(!engine->playing());

        // A fresh engine: the teardown of a stream cut mid-way can trail in
        // after the next song has started and spoil its join.
        engine = makeEngine();
        engine->setReportPace(AudioEngine::ReportPace::Batched);
        QList<bool> ends;
        QElapsedTimer clock;
        clock.start();
        QList<qint64> reportedAt;
        qint64 endedAt = 0;
        connect(engine.get(), &AudioEngine::positionChanged, this,
                [&] { reportedAt.append(clock.elapsed()); });
        connect(engine.get(), &AudioEngine::completedChanged, this, [&](bool completed) {
            if (completed) {
                ends.append(engine->joined());
                endedAt = clock.elapsed();
            }
        });
        QSignalSpy playing(engine.get(), &AudioEngine::playingChanged);
        engine->open(server.url(kShortA), true);
        engine->setNext(server.url(kShortB));
        QTRY_COMPARE_WITH_TIMEOUT(ends.size(), 2, 15000);
        QCOMPARE(ends, QList<bool>({true, false}));
        QCOMPARE(playing.count(), 2);
        // The last moments of the song that joins nothing came live, not in
        // batches half a second apart, so its end was taken up at once.
        reportedAt.removeIf([&](qint64 t) { return t > endedAt; });
        QVERIFY(reportedAt.size() >= 3);
        const qint64 lastThree = endedAt - reportedAt.at(reportedAt.size() - 3);
        QVERIFY2(lastThree < 300, qPrintable(QString::number(lastThree)));
    }

    // In sight, positions come as the screen's frames start, in the frames'
    // own wake-ups; a pause asked between frames is echoed without one.
    void reportsWaitForTheNextFrameInSight()
    {
        SongServer server;
        QVERIFY(server.start());
        auto engine = makeEngine();
        engine->setReportPace(AudioEngine::ReportPace::PerFrame);
        bool inFrame = false;
        int withFrame = 0;
        // Between frames, sooner than the hold lets a report through when no
        // frame comes: a late frame on a busy machine does not count.
        int unheld = 0;
        QElapsedTimer sinceFrameReport;
        sinceFrameReport.start();
        connect(engine.get(), &AudioEngine::positionChanged, this, [&] {
            if (inFrame) {
                ++withFrame;
                sinceFrameReport.restart();
            } else if (sinceFrameReport.elapsed() < 140) {
                ++unheld;
            }
        });
        QTimer frames;
        connect(&frames, &QTimer::timeout, this, [&] {
            inFrame = true;
            engine->deliverReports();
            inFrame = false;
        });
        frames.start(67);
        engine->open(server.url(kLong), true);
        QVERIFY(waitPlaying(*engine));
        QTest::qWait(500);
        withFrame = 0;
        unheld = 0;
        QTest::qWait(2000);
        // A batch that held no event lets the next one through at once.
        QVERIFY2(withFrame >= 10 && unheld <= 2,
                 qPrintable(QStringLiteral("%1 with a frame, %2 unheld").arg(withFrame).arg(unheld)));

        frames.stop();
        QElapsedTimer clock;
        clock.start();
        engine->pause();
        QTRY_VERIFY(!engine->playing());
        qInfo("pause echoed in %lld ms with no frame", clock.elapsed());
    }

    // A click during the fetch ahead, or a seek back from the end, leaves
    // nothing to join: the song plays on as if no next had been set.
    void anOpenOrASeekBackDropsTheFetchedNext_data()
    {
        QTest::addColumn<bool>("open");
        QTest::newRow("another song opened") << true;
        QTest::newRow("a seek back to the start") << false;
    }

    void anOpenOrASeekBackDropsTheFetchedNext()
    {
        QFETCH(bool, open);
        auto engine = makeEngine();
        QSignalSpy completed(engine.get(), &AudioEngine::completedChanged);
        engine->open(m_server.url(kLong), true);
        QVERIFY(waitPlaying(*engine));
        engine->setNext(m_server.url(kShortB));
        engine->seek(33'000'000); // within the last ten seconds: fetched ahead
        QTRY_VERIFY_WITH_TIMEOUT(engine->position() > 33'500'000, 5000);
        if (open)
            engine->open(m_server.url(kShortA), true);
        else
            engine->seek(0);
        QTRY_VERIFY_WITH_TIMEOUT(engine->duration() > 0 && engine->playing(), 10000);
        if (open) {
            QTRY_VERIFY_WITH_TIMEOUT(engine->completed(), 10000);
        } else {
            // The long song plays on: nothing ends within a second.
            QTest::qWait(1000);
        }

        QCOMPARE(engine->duration() > 30'000'000, !open);
        // A: ends with nothing joined; the long song: still on, far from its end.
        QCOMPARE(completed.count(open ? 1 : 0), 0);
        if (open) {
            QCOMPARE(engine->completed(), true);
            QCOMPARE(engine->joined(), false);
        }
    }

    // The state changes its mind in the last seconds of a song; what follows
    // at the join is what the completion rule says at that moment.
    void aLateChangeIsObeyedAtTheJoin_data()
    {
        QTest::addColumn<int>("repeatCycles");
        QTest::addColumn<bool>("shuffle");
        QTest::newRow("no change") << 0 << false;
        QTest::newRow("repeat one") << 2 << false;
        QTest::newRow("repeat one and back to off") << 3 << false;
        QTest::newRow("shuffle on") << 0 << true;
        QTest::newRow("shuffle on, repeat one") << 2 << true;
    }

    void aLateChangeIsObeyedAtTheJoin()
    {
        QFETCH(int, repeatCycles);
        QFETCH(bool, shuffle);
        const Catalogue songs(
            Deployment{{kShortA, kShortB, QStringLiteral("name with space & [x].mp3")},
                       m_server.baseUrl(),
                       SongServer::caFile()});
        PlayerScreenState state(songs, makeEngine(), nullptr);
        state.initState();
        QList<bool> ends;
        connect(state.player(), &AudioEngine::completedChanged, this, [&](bool completed) {
            if (completed)
                ends.append(state.player()->joined());
        });
        state.loadTrack(0);
        QTRY_VERIFY_WITH_TIMEOUT(state.position() > 300'000, 10000);
        if (shuffle)
            state.toggleShuffle();
        for (int i = 0; i < repeatCycles; ++i)
            state.cycleRepeat();
        const QList<int>& order = state.shuffleOrder();
        const int expected = repeatCycles == 2 ? 0
                             : shuffle         ? order.at((order.indexOf(0) + 1) % 3)
                                               : 1;
        QTRY_COMPARE_WITH_TIMEOUT(ends.size(), 1, 15000);
        QCOMPARE(ends.at(0), true);
        QCOMPARE(state.index(), expected);
        QTRY_VERIFY_WITH_TIMEOUT(state.duration() > 1'500'000, 5000);
        QVERIFY(state.playing());
    }

private:
    SongServer m_server;
    MisbehavingServer m_misbehaving{mediaPath(QStringLiteral("test/songs"))};
};

QTEST_GUILESS_MAIN(TestMpvEngine)
#include "tst_mpvengine.moc"
