// Soak run: the real player state with the real libmpv engine (null output),
// a real song server and a real preference file, put through thousands of
// random operations and a burst of next presses. Prints resident memory and
// event-loop latency; fails when the player ends unresponsive or its memory
// grew by more than a tenth.
//
// Usage: soak [operations [next-presses [seed]]]   (default 10000 1000, random seed)
#include "catalogue/Catalogue.h"
#include "settings/IniPreferenceStore.h"
#include "engine/MpvEngine.h"
#include "engine/MpvLibrary.h"
#include "state/PlayerScreenState.h"
#include "app/ProcessSetup.h"
#include "support/SongServer.h"
#include "support/Watchdog.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>

namespace {

const QStringList kFiles = {QStringLiteral("short-a.mp3"), QStringLiteral("short-b.mp3"),
                            QStringLiteral("long.mp3"), QStringLiteral("name with space & [x].mp3"),
                            QStringLiteral("no such song.mp3")};

const int kKeys[] = {Qt::Key_Space, Qt::Key_Right, Qt::Key_Left, Qt::Key_Up,
                     Qt::Key_Down,  Qt::Key_S,     Qt::Key_R,    Qt::Key_A};

constexpr int kSettleSong = 2;

const AppView::Value kViews[] = {AppView::Home, AppView::Search, AppView::Liked, AppView::Artists,
                                 AppView::ArtistDetail};

// Room for the allocator and libmpv's caches to settle; real growth is
// larger and keeps going.
constexpr double kFlatWithin = 0.10;
constexpr qint64 kResponsiveMs = 500;

qint64 residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// How long a queued call waits for the event loop, the largest of some tries.
qint64 loopLatencyUs()
{
    qint64 worst = 0;
    for (int i = 0; i < 50; ++i) {
        QElapsedTimer clock;
        clock.start();
        bool ran = false;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [&] { ran = true; }, Qt::QueuedConnection);
        while (!ran)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        worst = std::max(worst, clock.nsecsElapsed() / 1000);
        QTest::qWait(10);
    }
    return worst;
}

class Soak
{
public:
    Soak(const QString& baseUrl, quint32 seed)
        : m_catalogue(Deployment{kFiles, baseUrl, SongServer::caFile()}),
          m_store(m_dir.filePath(QStringLiteral("preferences.ini"))), m_random(seed)
    {
        m_state =
            std::make_unique<PlayerScreenState>(m_catalogue,
                                                std::make_unique<MpvEngine>(MpvEngine::Config{
                                                    SongServer::caFile(), QStringLiteral("null")}),
                                                &m_store);
        m_state->initState();
    }

    PlayerScreenState& state() { return *m_state; }

    void randomOperation()
    {
        PlayerScreenState& s = *m_state;
        switch (m_random.bounded(9)) {
        case 0:
            s.loadTrack(int(m_random.bounded(s.songCount())));
            break;
        case 1:
        case 2:
            s.handleKey(kKeys[m_random.bounded(int(std::size(kKeys)))], m_random.bounded(4) == 0);
            break;
        case 3:
            s.beginSeekDrag();
            s.moveSeekDrag(m_random.generateDouble());
            s.endSeekDrag(m_random.generateDouble());
            break;
        case 4:
            s.toggleLike(kFiles.at(m_random.bounded(int(kFiles.size()))));
            break;
        case 5:
            s.setView(kViews[m_random.bounded(int(std::size(kViews)))]);
            break;
        case 6:
            s.editQuery(QString(QChar(u'a' + m_random.bounded(26))));
            break;
        case 7:
            s.setShowQueue(!s.showQueue());
            s.openArtist(s.currentArtist());
            break;
        default:
            s.pickBassBar(int(m_random.bounded(11)));
            s.setVolume(m_random.generateDouble());
            break;
        }
    }

    void pressNext(int times)
    {
        for (int i = 0; i < times; ++i) {
            m_state->handleKey(Qt::Key_Right, false);
            QCoreApplication::processEvents();
        }
    }

    // Lets everything asked for finish, then plays the long song for a
    // while: memory is compared between two such moments.
    bool settleAndPlay()
    {
        QTest::qWait(3000);
        m_store.waitForSaves();
        m_state->loadTrack(kSettleSong);
        const bool plays = QTest::qWaitFor([&] { return m_state->playing(); }, 10000);
        QTest::qWait(2000);
        return plays;
    }

private:
    QTemporaryDir m_dir;
    Catalogue m_catalogue;
    IniPreferenceStore m_store;
    std::unique_ptr<PlayerScreenState> m_state;
    QRandomGenerator m_random;
};

// Lets the engine's reports and the store's answers through now and then.
void breathe(int step)
{
    if (step % 10 == 9)
        QTest::qWait(5);
    else
        QCoreApplication::processEvents();
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const int operations = arguments.value(1, QStringLiteral("10000")).toInt();
    const int nexts = arguments.value(2, QStringLiteral("1000")).toInt();
    const quint32 seed =
        arguments.size() > 3 ? arguments.at(3).toUInt() : QRandomGenerator::system()->generate();
    if (const QString problem = MpvLibrary::load(); !problem.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(problem));
        return 1;
    }
    setUpProcess();
    SongServer server;
    if (!server.start()) {
        std::fprintf(stderr, "soak: the song server did not start\n");
        return 1;
    }
    std::printf("soak: %d operations, %d next presses, seed %u\n", operations, nexts, seed);
    const qint64 atLaunch = residentKiB();

    Soak soak(server.baseUrl(), seed);
    Watchdog watchdog;
    // Warm up with a fifth of the operations and a whole burst of next
    // presses, so that what is measured is repetition: libmpv's threads,
    // TLS sessions, caches and the allocator's arenas come into being.
    const int warmUp = operations / 5;
    for (int i = 0; i < warmUp; ++i) {
        soak.randomOperation();
        breathe(i);
    }
    soak.pressNext(nexts);
    const bool playsAtStart = soak.settleAndPlay();
    const qint64 atStart = residentKiB();
    const qint64 latencyAtStartUs = loopLatencyUs();

    QElapsedTimer clock;
    clock.start();
    watchdog.reset();
    QList<qint64> trace;
    for (int i = warmUp; i < operations; ++i) {
        soak.randomOperation();
        breathe(i);
        if (i % 1000 == 999)
            trace.append(residentKiB() / 1024);
    }
    const qint64 randomGapMs = watchdog.largestGapMs();
    const qint64 randomMs = clock.restart();
    watchdog.reset();
    soak.pressNext(nexts);
    const qint64 nextGapMs = watchdog.largestGapMs();
    const qint64 nextMs = clock.restart();

    const bool plays = soak.settleAndPlay();
    const qint64 atEnd = residentKiB();
    const qint64 latencyUs = loopLatencyUs();

    const double growth = double(atEnd - atStart) / double(atStart);
    const bool flat = growth <= kFlatWithin;
    const bool responsive = playsAtStart && plays && latencyUs / 1000 < kResponsiveMs &&
                            randomGapMs < kResponsiveMs && nextGapMs < kResponsiveMs;
    std::printf(
        "soak: VmRSS at launch %lld KiB, after warm-up %lld KiB, at end %lld KiB (%+.1f %%)\n",
        atLaunch, atStart, atEnd, growth * 100);
    std::printf("soak: VmRSS every 1000 operations (MiB):");
    for (const qint64 mib : std::as_const(trace))
        std::printf(" %lld", mib);
    std::printf("\n");
    std::printf("soak: random operations %lld ms, largest event-loop gap %lld ms\n", randomMs,
                randomGapMs);
    std::printf("soak: next presses %lld ms, largest event-loop gap %lld ms\n", nextMs, nextGapMs);
    std::printf("soak: queued-call latency (worst of 50) after warm-up %lld us, at end %lld us\n",
                latencyAtStartUs, latencyUs);
    std::printf("soak: at end a song %s\n", plays ? "plays" : "does NOT play");
    std::printf("soak: %s\n", flat && responsive ? "PASS" : "FAIL");
    return flat && responsive ? 0 : 1;
}
