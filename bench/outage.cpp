// A song host that goes away mid-song and comes back: the real state and
// libmpv engine (null output) against the misbehaving HTTPS host, throttled
// so that the cache cannot hide the outage. Prints the process's CPU and
// resident memory through the wait, the threads that used the most CPU, and
// how long after the host answered again the song sounded. No window: the
// figures are the engine's and the state's alone.
//
// Usage: bench_outage [away-seconds [refusing|silent]]   (default 600 silent)
#include "catalogue/Catalogue.h"
#include "engine/MpvEngine.h"
#include "state/PlayerScreenState.h"
#include "engine/MpvLibrary.h"
#include "app/ProcessSetup.h"
#include "support/MisbehavingServer.h"
#include "support/SongServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QMap>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace {

// Ticks counted since the process started, so only the difference between two readings tells what
// a span of time cost.
struct Usage
{
    qint64 cpuTicks = 0;
    QMap<QString, qint64> threadTicks; // by thread name
};

// utime + stime of a /proc stat line, and the name in its parentheses.
qint64 ticksOf(const QByteArray& stat, QString* name = nullptr)
{
    // A thread name may itself hold spaces or parentheses, so it runs from the first '(' to the
    // last ')'. The fields after it are counted from the process state, field 3 of the line, at
    // index 0; that puts utime, field 14, at 11 and stime, field 15, at 12.
    const qsizetype open = stat.indexOf('(');
    const qsizetype close = stat.lastIndexOf(')');
    // Also met when a thread ends between being listed and being read: the text is empty, the name
    // stays empty and 0 ticks are added.
    if (open < 0 || close < 0)
        return 0;
    if (name != nullptr)
        *name = QString::fromUtf8(stat.mid(open + 1, close - open - 1));
    const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
    return fields.size() > 12 ? fields.at(11).toLongLong() + fields.at(12).toLongLong() : 0;
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The process total still holds the ticks of threads that have ended, while the task directory
// lists living ones, so the threads can add up to less than the total.
Usage usage()
{
    Usage now;
    now.cpuTicks = ticksOf(readAll(QStringLiteral("/proc/self/stat")));
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QString name;
        const qint64 ticks = ticksOf(readAll(tasks.filePath(tid + QStringLiteral("/stat"))), &name);
        // Threads may share a name, so their ticks are summed: 3 and 4 under one name make 7.
        now.threadTicks[name] += ticks;
    }
    return now;
}

qint64 residentKiB()
{
    for (const QByteArray& line : readAll(QStringLiteral("/proc/self/status")).split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

double percentOfCore(qint64 ticks, qint64 ms)
{
    // At 100 ticks a second, 50 ticks over 2000 ms are 25 %. Several busy threads can bring it
    // above 100.
    return ms > 0 ? 100.0 * double(ticks) / double(sysconf(_SC_CLK_TCK)) / (double(ms) / 1000) : 0;
}

} // namespace

// Goes through stages that each have a time limit: the song sounds, the host leaves, the state
// waits, the wait is sampled, the song goes on. A stage not reached ends the run with 1, wrong
// usage with 2.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int awaySeconds = args.size() > 1 ? args.at(1).toInt() : 600;
    const QString behaviour =
        QStringLiteral("away-") + (args.size() > 2 ? args.at(2) : QStringLiteral("silent"));
    // Text that is not a number ends here too, since toInt gives 0 for it.
    if (awaySeconds <= 0) {
        std::fprintf(stderr, "usage: bench_outage [away-seconds [refusing|silent]]\n");
        return 2;
    }
    if (const QString problem = MpvLibrary::load(); !problem.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(problem));
        return 1;
    }
    setUpProcess();
    // The host is told the same number of seconds that backAtMs is worked out from; if they
    // differed, recovery would be timed from the wrong moment.
    MisbehavingServer server(mediaPath(QStringLiteral("test/songs")),
                             {QStringLiteral("--away-seconds"), QString::number(awaySeconds)});
    if (!server.start()) {
        std::fprintf(stderr, "bench: the misbehaving server did not start\n");
        return 1;
    }
    // Declared after the server and before the state, so that on return the player is destroyed
    // first and the host last.
    const Catalogue songs(Deployment{
        {QStringLiteral("long.mp3")}, server.url(behaviour, QString()), SongServer::caFile()});
    PlayerScreenState state(songs,
                            std::make_unique<MpvEngine>(
                                MpvEngine::Config{SongServer::caFile(), QStringLiteral("null")}),
                            nullptr);
    state.initState();
    state.loadTrack(0);
    // qWaitFor keeps handling events while it waits, which a plain sleep would not.
    if (!QTest::qWaitFor([&] { return state.sounding(); }, 15000)) {
        std::fprintf(stderr, "bench: the song did not start\n");
        return 1;
    }
    std::printf("outage: %s, host away for %d s\n", qPrintable(behaviour), awaySeconds);
    std::printf("rss.playing %lld KiB\n", residentKiB());
    // The host's own log is asked, because the player can go on for a while from what it has
    // cached.
    const auto away = [&] {
        const QStringList requests = server.requests();
        return std::any_of(requests.cbegin(), requests.cend(), [](const QString& line) {
            return line.startsWith(QLatin1StringView("away for "));
        });
    };
    if (!QTest::qWaitFor(away, 30000)) {
        std::fprintf(stderr, "bench: the host did not go away\n");
        return 1;
    }
    QElapsedTimer sinceAway;
    sinceAway.start();
    if (!QTest::qWaitFor([&] { return state.waiting(); }, 60000)) {
        std::fprintf(stderr, "bench: the player did not wait for the host\n");
        return 1;
    }
    std::printf("waiting %.1f s after the host went away, at %.2f s of the song\n",
                double(sinceAway.elapsed()) / 1000, double(state.position()) / 1e6);
    const qint64 backAtMs = qint64(awaySeconds) * 1000;
    // The waiting figures start here and not when the host left, so that playing on from the cache
    // is not counted as waiting.
    const qint64 windowStart = sinceAway.elapsed();
    const Usage first = usage();
    Usage last = first;
    const qint64 rssFirst = residentKiB();
    qint64 rssMax = rssFirst;
    // A tenth of the outage, held between 2 s and 60 s: 10 s away gives 2 s, 300 s gives 30 s,
    // 3600 s gives 60 s. The upper bound matters below: the loop leaves at most one sample's
    // length to go, and the wait for the host's return is limited to 60 s.
    const qint64 sampleMs = std::clamp<qint64>(backAtMs / 10, 2000, 60000);
    qint64 sampledAt = windowStart;
    // A sample is begun only if it would end before the host is due back, so recovery stays out of
    // the waiting figures. With 600 s away and waiting from second 20, samples end at about 80,
    // 140 and so on up to 560.
    while (sinceAway.elapsed() + sampleMs < backAtMs) {
        // An event loop that sleeps between events: the harness costs nothing.
        QEventLoop loop;
        QTimer::singleShot(int(sampleMs), &loop, &QEventLoop::quit);
        loop.exec();
        const Usage now = usage();
        const qint64 rss = residentKiB();
        rssMax = std::max(rssMax, rss);
        std::printf("waiting t=%lld s cpu=%.2f %% rss=%lld KiB waiting=%d position=%.1f s\n",
                    sinceAway.elapsed() / 1000,
                    percentOfCore(now.cpuTicks - last.cpuTicks, sinceAway.elapsed() - sampledAt),
                    rss, int(state.waiting()), double(state.position()) / 1e6);
        std::fflush(stdout);
        // Each printed line covers its own sample; the totals after the loop go back to first.
        last = now;
        sampledAt = sinceAway.elapsed();
    }
    const qint64 waitedMs = sinceAway.elapsed() - windowStart;
    const Usage end = usage();
    const qint64 rssEnd = residentKiB();
    std::printf("player.cpu.waiting %.2f\n",
                percentOfCore(end.cpuTicks - first.cpuTicks, waitedMs));
    std::printf("rss.waiting.first %lld KiB, last %lld KiB, largest %lld KiB\n", rssFirst, rssEnd,
                rssMax);
    // Ticks come first in the pair because the sort compares them first. A name that was not there
    // in the first reading counts from 0.
    QList<std::pair<qint64, QString>> threads;
    for (auto it = end.threadTicks.cbegin(); it != end.threadTicks.cend(); ++it)
        threads.append({it.value() - first.threadTicks.value(it.key()), it.key()});
    std::sort(threads.begin(), threads.end(), std::greater<>());
    for (const auto& [ticks, name] : threads.mid(0, 5))
        std::printf("thread %s %.2f %%\n", qPrintable(name), percentOfCore(ticks, waitedMs));

    // Where the song stands before the host is due back. Sounding alone does not count as
    // recovery; the position must also have passed this point.
    const qint64 heldAt = state.position();
    (void)QTest::qWaitFor([&] { return sinceAway.elapsed() >= backAtMs; }, 60000);
    // Runs from when the host is due back by the clock, not from its first answer.
    QElapsedTimer sinceBack;
    sinceBack.start();
    if (!QTest::qWaitFor([&] { return state.sounding() && state.position() > heldAt; }, 60000)) {
        std::fprintf(stderr, "bench: the song did not go on after the host came back\n");
        return 1;
    }
    std::printf("player.recovery %lld\n", sinceBack.elapsed());
    std::printf("resumed at %.2f s, held at %.2f s\n", double(state.position()) / 1e6,
                double(heldAt) / 1e6);
    return 0;
}
