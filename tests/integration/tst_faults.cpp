// The player as the program builds it (state, libmpv engine with the null
// output, preference file) against a real song server shaped into each fault
// the outside world can throw at it. In every case: no crash, the GUI thread
// keeps turning, the current song moves only when a song really ended, and
// no liked song is lost.
#include "app/ProcessSetup.h"
#include "catalogue/Catalogue.h"
#include "engine/MpvEngine.h"
#include "engine/MpvLibrary.h"
#include "settings/IniPreferenceStore.h"
#include "state/PlayerScreenState.h"
#include "support/DesktopLocale.h"
#include "support/MisbehavingServer.h"
#include "support/SongServer.h"
#include "support/SoundServer.h"
#include "support/Watchdog.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <thread>

namespace {

const QStringList kFiles = {QStringLiteral("short-a.mp3"), QStringLiteral("short-b.mp3"),
                            QStringLiteral("long.mp3"), QStringLiteral("no such song.mp3")};
constexpr int kShortA = 0;
constexpr int kShortB = 1;
constexpr int kLong = 2;
constexpr int kMissing = 3;

// One like of a song in the list, one of a song that is no longer there.
const QStringList kSeededLikes = {QStringLiteral("long.mp3"),
                                  QStringLiteral("gone from the list.mp3")};

// Far above any event-loop hiccup, far below a freeze anyone would notice.
constexpr qint64 kResponsiveMs = 500;

// Long enough for a wrong automatic advance to show, once libmpv has given
// up on a refused or failing fetch (~0.1 s).
constexpr int kSettleMs = 2000;

// How long the misbehaving server's signed addresses are honoured.
constexpr int kSignedMs = 5000;

QString under(const QString& baseUrl, const QString& location)
{
    QString base = baseUrl;
    return base.replace(QStringLiteral("/songs/"), location);
}

// The program's parts, wired as the program wires them, with songs from base.
class Rig
{
public:
    explicit Rig(const QString& base, const QString& audioOutput = QStringLiteral("null"))
        : m_catalogue(Deployment{kFiles, base, SongServer::caFile()})
    {
        Preferences seeded;
        seeded.liked = kSeededLikes;
        IniPreferenceStore::write(path(), seeded);
        m_store = std::make_unique<IniPreferenceStore>(path());
        auto engine =
            std::make_unique<MpvEngine>(MpvEngine::Config{SongServer::caFile(), audioOutput});
        QObject::connect(engine.get(), &AudioEngine::playingChanged,
                         [this](bool playing) { m_played = m_played || playing; });
        QObject::connect(engine.get(), &AudioEngine::completedChanged, [this](bool completed) {
            if (completed)
                onCompleted();
        });
        QObject::connect(engine.get(), &AudioEngine::interrupted,
                         [this](AudioEngine::Interruption why) { m_interruptions.append(why); });
        m_state =
            std::make_unique<PlayerScreenState>(m_catalogue, std::move(engine), m_store.get());
        m_state->initState();
    }

    PlayerScreenState& state() { return *m_state; }
    AudioEngine& engine() { return *m_state->player(); }
    QString path() const { return m_dir.filePath(QStringLiteral("preferences.ini")); }

    bool prefsLoaded()
    {
        return QTest::qWaitFor([this] { return m_state->liked() == kSeededLikes; }, 5000);
    }

    // Starts the clocks of a fault: from here on the loop must keep turning.
    void begin()
    {
        m_watchdog.reset();
        m_clock.start();
    }

    // Whether the engine ever reported playing.
    bool played() const { return m_played; }
    int completions() const { return m_completions; }
    // Why each song stopped short, in order.
    QList<AudioEngine::Interruption> interruptions() const { return m_interruptions; }
    qint64 positionAtCompletion() const { return m_positionAtCompletion; }
    qint64 durationAtCompletion() const { return m_durationAtCompletion; }
    qint64 msAtCompletion() const { return m_msAtCompletion; }
    bool joinedAtCompletion() const { return m_joinedAtCompletion; }
    qint64 largestGapMs() const { return m_watchdog.largestGapMs(); }

    // The likes from before survive in memory and on disk, and one given now
    // is saved with them.
    bool likesKept()
    {
        const QString added = kFiles.at(kShortB);
        m_state->toggleLike(added);
        m_store->waitForSaves();
        const QStringList expected = kSeededLikes + QStringList{added};
        const std::optional<Preferences> onDisk = IniPreferenceStore::read(path());
        return m_state->liked() == expected && onDisk && onDisk->liked == expected;
    }

private:
    void onCompleted()
    {
        ++m_completions;
        m_positionAtCompletion = engine().position();
        m_durationAtCompletion = engine().duration();
        m_msAtCompletion = m_clock.isValid() ? m_clock.elapsed() : -1;
        m_joinedAtCompletion = engine().joined();
    }

    QTemporaryDir m_dir;
    Catalogue m_catalogue;
    std::unique_ptr<IniPreferenceStore> m_store;
    std::unique_ptr<PlayerScreenState> m_state;
    Watchdog m_watchdog;
    QElapsedTimer m_clock;
    bool m_played = false;
    int m_completions = 0;
    QList<AudioEngine::Interruption> m_interruptions;
    qint64 m_positionAtCompletion = -1;
    qint64 m_durationAtCompletion = -1;
    qint64 m_msAtCompletion = -1;
    bool m_joinedAtCompletion = false;
};

bool waitPlaying(Rig& rig, int ms = 10000)
{
    return QTest::qWaitFor([&] { return rig.state().playing(); }, ms);
}

// Runs a blocking step of the test itself (starting or stopping nginx) on a
// thread of its own, so the watchdog measures only the player.
template <typename Step> void offTheLoop(Step step)
{
    std::atomic<bool> done = false;
    std::thread worker([&] {
        step();
        done = true;
    });
    (void)QTest::qWaitFor([&] { return done.load(); }, 60000);
    worker.join();
}

QString readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

class TestFaults : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QCOMPARE(MpvLibrary::load(), QString());
        setUpProcess();
        QVERIFY(m_server.start());
    }

    void serverDownThenBack()
    {
        SongServer server;
        Rig rig(server.baseUrl());
        QVERIFY(rig.prefsLoaded());
        rig.begin();
        rig.state().loadTrack(kLong);
        // With no server nothing sounds, nothing ends and nothing moves on.
        QTest::qWait(kSettleMs);
        rig.state().togglePlay();
        QTest::qWait(500);
        QVERIFY(!rig.state().playing());
        QCOMPARE(rig.state().index(), kLong);
        QCOMPARE(rig.state().duration(), 0);
        QCOMPARE(rig.completions(), 0);

        bool up = false;
        offTheLoop([&] { up = server.start(); });
        QVERIFY(up);
        rig.state().loadTrack(kLong);
        QVERIFY(waitPlaying(rig));
        QCOMPARE(rig.state().index(), kLong);
        QVERIFY2(rig.largestGapMs() < kResponsiveMs,
                 qPrintable(QString::number(rig.largestGapMs())));
        QVERIFY(rig.likesKept());
    }

    void missingSongThenAnother()
    {
        Rig rig(m_server.baseUrl());
        QVERIFY(rig.prefsLoaded());
        rig.begin();
        rig.state().loadTrack(kMissing);
        QTRY_COMPARE_WITH_TIMEOUT(
            rig.interruptions(),
            QList<AudioEngine::Interruption>{AudioEngine::Interruption::Failed}, 10000);
        // Failed, it stays where it is: nothing moves on by itself.
        QTest::qWait(kSettleMs);
        QVERIFY(!rig.state().playing());
        QCOMPARE(rig.state().index(), kMissing);
        QCOMPARE(rig.completions(), 0);

        rig.state().loadTrack(kLong);
        QVERIFY(waitPlaying(rig));
        QTRY_VERIFY(rig.state().position() > 0);
        QCOMPARE(rig.state().index(), kLong);
        QCOMPARE(rig.completions(), 0);
        QVERIFY2(rig.largestGapMs() < kResponsiveMs,
                 qPrintable(QString::number(rig.largestGapMs())));
        QVERIFY(rig.likesKept());
    }

    void refusedCertificate_data()
    {
        QTest::addColumn<QString>("certificate");
        QTest::newRow("untrusted") << QStringLiteral("untrusted");
        QTest::newRow("wrong host") << QStringLiteral("wronghost");
    }

    void refusedCertificate()
    {
        QFETCH(QString, certificate);
        SongServer server(mediaPath(QStringLiteral("test/songs")), certificate);
        QVERIFY(server.start());
        Rig rig(server.baseUrl());
        QVERIFY(rig.prefsLoaded());
        rig.begin();
        rig.state().loadTrack(kShortB);
        QTRY_COMPARE_WITH_TIMEOUT(
            rig.interruptions(),
            QList<AudioEngine::Interruption>{AudioEngine::Interruption::Failed}, 10000);
        // Failed, it stays where it is: nothing moves on by itself.
        QTest::qWait(kSettleMs);
        QVERIFY(!rig.state().playing());
        QCOMPARE(rig.state().index(), kShortB);
        QCOMPARE(rig.completions(), 0);
        // The handshake failed before any request: the server's own readiness
        // probe is all its log may show.
        const QString log = readAll(server.accessLog());
        QVERIFY2(!log.contains(QStringLiteral("short-")), qPrintable(log));
        QVERIFY2(rig.largestGapMs() < kResponsiveMs,
                 qPrintable(QString::number(rig.largestGapMs())));
        QVERIFY(rig.likesKept());
    }

    void serverSlowerThanTheSong()
    {
        Rig rig(under(m_server.baseUrl(), QStringLiteral("/slow/")));
        QVERIFY(rig.prefsLoaded());
        rig.begin();
        rig.state().loadTrack(kShortA);
        // At a quarter of the bit rate the song arrives over about 4 s and
        // plays in pieces; only its real end may move on.
        QTRY_COMPARE_WITH_TIMEOUT(rig.state().index(), kShortB, 30000);
        QCOMPARE(rig.completions(), 1);
        QVERIFY(rig.durationAtCompletion() > 1'500'000);
        QVERIFY2(rig.positionAtCompletion() >= rig.durationAtCompletion() - 1'500'000,
                 qPrintable(QString::number(rig.positionAtCompletion())));
        QVERIFY2(rig.msAtCompletion() >= rig.durationAtCompletion() / 1000 - 500,
                 qPrintable(QString::number(rig.msAtCompletion())));
        QVERIFY2(rig.largestGapMs() < kResponsiveMs,
                 qPrintable(QString::number(rig.largestGapMs())));
        QVERIFY(rig.likesKept());
    }

    void serverBackWithinTheRetries()
    {
        SongServer server;
        QVERIFY(server.start());
        Rig rig(under(server.baseUrl(), QStringLiteral("/paced/")));
        QVERIFY(rig.prefsLoaded());
        qint64 lowest = 0;
        qint64 backwards = 0;
        QObject::connect(&rig.engine(), &AudioEngine::positionChanged, [&](qint64 position) {
            if (position > 0 && position < lowest)
                backwards = std::max(backwards, lowest - position);
            lowest = std::max(lowest, position);
        });
        rig.begin();
        rig.state().loadTrack(kLong);
        QVERIFY(waitPlaying(rig));
        QTRY_VERIFY_WITH_TIMEOUT(rig.state().position() > 3'000'000, 10000);
        const qint64 cutAt = rig.state().position();
        offTheLoop([&] { server.stop(true); });
        // The host stays away for a second.
        QTest::qWait(1000);
        bool back = false;
        offTheLoop([&] { back = server.start(); });
        QVERIFY(back);
        // Resumed where it stopped: it goes on well past what was cached,
        // without going back to the start.
        QTRY_VERIFY_WITH_TIMEOUT(rig.state().position() > cutAt + 8'000'000, 30000);
        QVERIFY2(backwards < 1'000'000, qPrintable(QString::number(backwards)));
        QCOMPARE(rig.state().index(), kLong);
        QCOMPARE(rig.completions(), 0);
        QVERIFY(readAll(server.accessLog()).contains(QStringLiteral(" 206 ")));
        QVERIFY2(rig.largestGapMs() < kResponsiveMs,
                 qPrintable(QString::number(rig.largestGapMs())));
        QVERIFY(rig.likesKept());
    }

    void serverGoneForGood()
    {
        SongServer server;
        QVERIFY(server.start());
        Rig rig(under(server.baseUrl(), QStringLiteral("/paced/")));
        QVERIFY(rig.prefsLoaded());
        rig.begin();
        rig.state().loadTrack(kLong);
        QVERIFY(waitPlaying(rig));
        QTRY_VERIFY_WITH_TIMEOUT(rig.state().position() > 3'000'000, 10000);
        offTheLoop([&] { server.stop(true); });
        // The network layer's retries run out, what was cached plays, and
        // the song waits for its host as a cut song, not a finished one.
        QTRY_VERIFY_WITH_TIMEOUT(rig.state().waiting(), 60000);
        QVERIFY(rig.state().playing());
        // Held, it is never ended: no completion follows.
        QTest::qWait(500);
        QCOMPARE(rig.completions(), 0);
        QCOMPARE(rig.state().index(), kLong);
        QVERIFY(rig.state().position() < 30'000'000);
        QVERIFY2(rig.largestGapMs() < kResponsiveMs,
                 qPrintable(QString::number(rig.largestGapMs())));
        QVERIFY(rig.likesKept());
    }

    void newSongWhileTheOldOneEnds()
    {
        Rig rig(m_server.baseUrl());
        QVERIFY(rig.prefsLoaded());
        rig.begin();
        rig.state().loadTrack(kShortA);
        QVERIFY(waitPlaying(rig));
        QTRY_VERIFY_WITH_TIMEOUT(rig.state().position() > 1'400'000, 5000);
        rig.state().loadTrack(kLong);
        // The old song's end, reached while the new one opens, is never
        // counted: a while passes without a completion or an advance.
        QTest::qWait(kSettleMs);
        QCOMPARE(rig.state().index(), kLong);
        QCOMPARE(rig.completions(), 0);
        QVERIFY(rig.state().playing());
        QVERIFY(rig.state().position() > 500'000);
        QVERIFY2(rig.largestGapMs() < kResponsiveMs,
                 qPrintable(QString::number(rig.largestGapMs())));
        QVERIFY(rig.likesKept());
    }

    void misbehavingServer_data()
    {
        QTest::addColumn<QString>("behaviour");
        QTest::addColumn<bool>("plays");     // sounds at all
        QTest::addColumn<bool>("completes"); // ends as a finished song (once)
        QTest::addColumn<bool>("stops");     // stops sounding by itself within the wait
        QTest::addColumn<int>("waitMs");
        // Nothing of these may be fetched, least of all over plain HTTP.
        QTest::newRow("redirect to http") << "to-plain" << false << false << true << 3000;
        QTest::newRow("redirect to file:") << "to-file" << false << false << true << 3000;
        QTest::newRow("redirect to data:") << "to-data" << false << false << true << 3000;
        QTest::newRow("M3U body listing http") << "m3u" << false << false << true << 3000;
        QTest::newRow("PLS body listing http") << "pls" << false << false << true << 3000;
        QTest::newRow("HLS body listing http") << "hls" << false << false << true << 3000;
        // Dropped at half: only a server that takes ranges lets the song go
        // on; from any other it waits at the drop, tried again now and then.
        QTest::newRow("drop, no ranges, length") << "cut" << true << false << true << 8000;
        QTest::newRow("drop, no ranges, chunked") << "cut-chunked" << true << false << true << 8000;
        QTest::newRow("drop, ranges") << "cut-ranged" << true << true << true << 8000;
        QTest::newRow("whole song, chunked") << "chunked" << true << true << true << 8000;
        // Runaway bodies: an endless song plays on with a bounded cache; one
        // that turns into zeros or noise is cut.
        QTest::newRow("endless") << "endless" << true << false << false << 6000;
        QTest::newRow("2 GiB length") << "huge" << true << false << false << 6000;
        // The song itself plays first, then the cut comes as the zeros pile
        // up, which on a loaded machine has taken 12 s: the wait only bounds
        // it.
        QTest::newRow("zeros after the song, 2 GiB length")
            << "zeros" << true << false << true << 30000;
        QTest::newRow("zeros after the song, endless")
            << "zeros-endless" << true << false << true << 30000;
        QTest::newRow("noise after the song") << "junk" << true << false << true << 30000;
    }

    void misbehavingServer()
    {
        QFETCH(QString, behaviour);
        // Not the first song, which the state loads at start-up, and followed
        // by the long one, which cannot end within the wait.
        const int song = kShortB;
        QFETCH(bool, plays);
        QFETCH(bool, completes);
        QFETCH(bool, stops);
        QFETCH(int, waitMs);
        MisbehavingServer server(mediaPath(QStringLiteral("test/songs")));
        QVERIFY(server.start());
        Rig rig(server.url(behaviour, QString()));
        QVERIFY(rig.prefsLoaded());
        rig.begin();
        rig.state().loadTrack(song);
        const int next = song + 1;
        if (completes)
            QTRY_COMPARE_WITH_TIMEOUT(rig.state().index(), next, waitMs);
        else if (stops)
            QTRY_VERIFY_WITH_TIMEOUT(rig.played() == plays && !rig.state().sounding(), waitMs);
        else
            QTest::qWait(waitMs); // it plays on: nothing stops it within the wait
        // What comes after the end must not move the current song further.
        QTest::qWait(kSettleMs);
        QCOMPARE(rig.played(), plays);
        QCOMPARE(rig.completions(), completes ? 1 : 0);
        QCOMPARE(rig.state().index(), completes ? next : song);
        if (!stops)
            QVERIFY(rig.state().playing());
        QVERIFY2(server.plainRequests().isEmpty(), qPrintable(server.plainRequests().join(u',')));
        QVERIFY2(rig.largestGapMs() < kResponsiveMs,
                 qPrintable(QString::number(rig.largestGapMs())));
        if (behaviour.startsWith(QStringLiteral("cut"))) {
            // With ranges, a second request that resumes; without, a few
            // tries at a calm pace.
            const QStringList requests = server.requests().filter(kFiles.at(song));
            const bool ranged = behaviour == QStringLiteral("cut-ranged");
            if (ranged) {
                QCOMPARE(requests.size(), 2);
                QVERIFY2(!requests.last().endsWith(QStringLiteral("bytes=0-")),
                         qPrintable(requests.last()));
            } else {
                QVERIFY2(requests.size() >= 2 && requests.size() <= 8,
                         qPrintable(requests.join(u',')));
            }
        }
    }

    void redirects_data()
    {
        QTest::addColumn<QString>("behaviour");
        // Empty: the chain is followed and the song plays; otherwise what the
        // engine's warning names of the refused hop.
        QTest::addColumn<QString>("refused");
        QTest::addColumn<QByteArray>("locale");
        const QByteArray here;
        const QByteArray german = "de_DE.UTF-8";
        for (const int status : {301, 302, 303, 307, 308})
            QTest::addRow("%d to the same host", status)
                << QStringLiteral("moved-%1").arg(status) << QString() << here;
        QTest::newRow("to another port and host name") << "to-edge" << QString() << here;
        QTest::newRow("five hops") << "hops-5" << QString() << here;
        QTest::newRow("five hops, German desktop") << "hops-5" << QString() << german;
        QTest::newRow("six hops") << "hops-6"
                                  << "more than 5 hops: 302 to https://" << here;
        QTest::newRow("loop") << "loop"
                              << "a loop: 301 back to https://" << here;
        QTest::newRow("to http") << "to-plain"
                                 << "a hop off HTTPS: 302 to http://" << here;
        QTest::newRow("to http, German desktop") << "to-plain"
                                                 << "a hop off HTTPS: 302 to http://" << german;
        QTest::newRow("to another host, then http") << "to-edge-then-plain"
                                                    << "a hop off HTTPS: 302 to http://" << here;
        QTest::newRow("to ftp") << "to-ftp"
                                << "a hop off HTTPS: 302 to ftp://" << here;
        QTest::newRow("to file") << "to-file"
                                 << "a hop off HTTPS: 302 to file://" << here;
        QTest::newRow("to a host whose certificate names another") << "to-wrong-host"
                                                                   << "host name" << here;
    }

    void redirects()
    {
        QFETCH(QString, behaviour);
        QFETCH(QString, refused);
        QFETCH(QByteArray, locale);
        const DesktopLocale desktop(locale);
        QVERIFY2(desktop.isAvailable(), "the locale is not generated: run scripts/setup.sh");
        MisbehavingServer server(mediaPath(QStringLiteral("test/songs")));
        QVERIFY(server.start());
        Rig rig(server.url(behaviour, QString()));
        QVERIFY(rig.prefsLoaded());
        if (!refused.isEmpty())
            QTest::ignoreMessage(QtWarningMsg,
                                 QRegularExpression(QStringLiteral("cannot follow https://"
                                                                   "127\\.0\\.0\\.1:\\d+/%1/short-b"
                                                                   "\\.mp3 - .*%2")
                                                        .arg(QRegularExpression::escape(behaviour),
                                                             QRegularExpression::escape(refused))));
        rig.begin();
        rig.state().loadTrack(kShortB);
        if (refused.isEmpty()) {
            // It plays to its end and the next song, through the same chain,
            // is joined on without an opening.
            QTRY_COMPARE_WITH_TIMEOUT(rig.state().index(), kLong, 15000);
            QCOMPARE(rig.completions(), 1);
            QVERIFY(rig.joinedAtCompletion());
            QVERIFY(rig.durationAtCompletion() > 1'500'000);
            QTRY_VERIFY_WITH_TIMEOUT(rig.state().playing() && rig.state().position() > 500'000,
                                     10000);
            // A far seek, then back: ranged requests to where the chain led.
            rig.engine().seek(30'000'000);
            QTRY_VERIFY_WITH_TIMEOUT(rig.state().position() > 30'500'000, 10000);
            rig.engine().seek(1'000'000);
            QTRY_VERIFY_WITH_TIMEOUT(
                rig.state().position() > 1'500'000 && rig.state().position() < 10'000'000, 10000);
            QCOMPARE(rig.state().index(), kLong);
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(server.requests().join(u'\n').contains(behaviour), 5000);
            // Refused, it never sounds: a while passes without.
            QTest::qWait(kSettleMs);
            QVERIFY(!rig.played());
            QVERIFY(!rig.state().playing());
            QCOMPARE(rig.state().index(), kShortB);
            QCOMPARE(rig.completions(), 0);
        }
        QVERIFY2(server.plainRequests().isEmpty(), qPrintable(server.plainRequests().join(u',')));
        QVERIFY2(rig.largestGapMs() < kResponsiveMs,
                 qPrintable(QString::number(rig.largestGapMs())));
    }

    void expiredSignedAddress_data()
    {
        QTest::addColumn<QString>("behaviour");
        QTest::addColumn<bool>("seekAfter"); // else paused through the expiry, then resumed
        // Presses of play/pause to resume, the later ones while it reopens.
        QTest::addColumn<int>("presses");
        QTest::newRow("403, then a far seek") << "expiring-403" << true << 0;
        QTest::newRow("410, then a far seek") << "expiring-410" << true << 0;
        QTest::newRow("403 while paused, then play") << "expiring-drop-403" << false << 1;
        QTest::newRow("410 while paused, then play") << "expiring-drop-410" << false << 1;
        QTest::newRow("410 while paused, then play, pause, play")
            << "expiring-drop-410" << false << 3;
    }

    void expiredSignedAddress()
    {
        QFETCH(QString, behaviour);
        QFETCH(bool, seekAfter);
        QFETCH(int, presses);
        MisbehavingServer server(mediaPath(QStringLiteral("test/songs")));
        QVERIFY(server.start());
        Rig rig(server.url(behaviour, QString()));
        QVERIFY(rig.prefsLoaded());
        qint64 lowest = 0;
        qint64 backwards = 0;
        // After a seek, the reports of the old place that come before it
        // lands are not steps back; any report behind it after that is.
        qint64 landing = 0;
        QObject::connect(&rig.engine(), &AudioEngine::positionChanged, [&](qint64 position) {
            if (position < landing)
                return;
            landing = 0;
            if (position < lowest)
                backwards = std::max(backwards, lowest - position);
            lowest = std::max(lowest, position);
        });
        const auto expired = [&] {
            return server.requests().join(u'\n').contains(QStringLiteral(" expired "));
        };
        rig.begin();
        rig.state().loadTrack(kLong);
        QVERIFY(waitPlaying(rig));
        QTRY_VERIFY_WITH_TIMEOUT(rig.state().position() > 1'000'000, 10000);
        qint64 resumeFrom = 0;
        if (seekAfter) {
            // The signed address outlives no listener's pause: wait it out,
            // then seek past what was fetched.
            QTest::qWait(kSignedMs + 500);
            QVERIFY(!expired());
            resumeFrom = 30'000'000;
            lowest = resumeFrom;
            landing = resumeFrom;
            rig.engine().seek(resumeFrom);
        } else {
            rig.state().togglePlay();
            QTRY_VERIFY(!rig.state().playing());
            // Paused past the signature's end, when its host drops the
            // connection as it does an idle one.
            QTest::qWait(kSignedMs + 1000);
            resumeFrom = rig.state().position();
            // Still paused where it was, asking nothing, until play takes it
            // up from a fresh signed address.
            const qsizetype asked = server.requests().filter(behaviour).size();
            QTest::qWait(kSettleMs);
            QVERIFY(!rig.state().playing());
            QCOMPARE(rig.state().position(), resumeFrom);
            QCOMPARE(server.requests().filter(behaviour).size(), asked);
            for (int press = 0; press < presses; ++press)
                rig.state().togglePlay();
            QTRY_VERIFY_WITH_TIMEOUT(server.requests().filter(behaviour).size() > asked, 10000);
        }
        QVERIFY(waitPlaying(rig));
        QTRY_VERIFY_WITH_TIMEOUT(rig.state().position() > resumeFrom + 2'000'000, 15000);
        QVERIFY(expired());
        QVERIFY2(backwards < 1'000'000, qPrintable(QString::number(backwards)));
        QCOMPARE(rig.state().index(), kLong);
        QCOMPARE(rig.completions(), 0);
        QVERIFY2(rig.largestGapMs() < kResponsiveMs,
                 qPrintable(QString::number(rig.largestGapMs())));
    }

    void noSoundDevice()
    {
        // A sound server that is not there and no sound card: nothing plays
        // unheard. The song is held at its start, shown playing, and neither
        // ends nor gives way to the next (the tries to reopen the output keep
        // failing meanwhile, at no cost to the screen).
        const SoundServer notStarted;
        Rig rig(m_server.baseUrl(), QStringLiteral("pulse,alsa"));
        QVERIFY(rig.prefsLoaded());
        rig.begin();
        rig.state().loadTrack(kShortA);
        QTRY_VERIFY_WITH_TIMEOUT(rig.state().waiting(), 10000);
        QVERIFY(rig.state().playing());
        QVERIFY(!rig.state().sounding());
        // Longer than the 2 s song: played unheard, it would have ended.
        QTest::qWait(4000);
        QCOMPARE(rig.state().index(), kShortA);
        QCOMPARE(rig.completions(), 0);
        QCOMPARE(rig.state().position(), 0);
        QVERIFY(rig.state().waiting());
        QVERIFY2(rig.largestGapMs() < kResponsiveMs,
                 qPrintable(QString::number(rig.largestGapMs())));
        QVERIFY(rig.likesKept());
    }

private:
    SongServer m_server;
};

QTEST_GUILESS_MAIN(TestFaults)
#include "tst_faults.moc"
