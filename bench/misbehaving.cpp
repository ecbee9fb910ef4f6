// Memory and CPU of the engine while a song server misbehaves: each case in a
// fresh process, so that one case's memory does not count in the next.
//
//   bench_misbehaving [seconds]      every case, as a table (default 20 s each)
//   bench_misbehaving one B S PORT…  one case (run by the above)
//
// Prints, per case: the peak resident memory, its rise over the engine at
// rest, the CPU used in % of one core, and how the song ended.
#include "engine/MpvEngine.h"
#include "engine/MpvLibrary.h"
#include "app/ProcessSetup.h"
#include "support/MisbehavingServer.h"
#include "support/SongServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTimer>

#include <cstdio>
#include <sys/resource.h>

namespace {

struct Case
{
    const char* behaviour;
    const char* song;
    const char* what;
};
constexpr Case kCases[] = {
    {"songs", "long.mp3", "40 s song (baseline)"},
    {"endless", "long.mp3", "endless valid MP3"},
    {"huge", "long.mp3", "2 GiB Content-Length, valid MP3"},
    {"zeros", "long.mp3", "40 s song + 2 GiB of zeros"},
    {"zeros-endless", "long.mp3", "40 s song + endless zeros"},
    {"junk", "short-a.mp3", "2 s song + endless noise"},
    {"cut", "long.mp3", "40 s song dropped at half, no ranges"},
};

double residentMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    }
    return 0;
}

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Plays url for the given seconds; prints "peak rise cpu outcome".
int runOne(const QString& url, int seconds)
{
    if (!MpvLibrary::load().isEmpty())
        return 1;
    setUpProcess();
    MpvEngine engine({SongServer::caFile(), QStringLiteral("null")});
    const double atRest = residentMb();
    double peak = atRest;
    bool played = false;
    QObject::connect(&engine, &AudioEngine::playingChanged,
                     [&](bool playing) { played = played || playing; });
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&] { peak = std::max(peak, residentMb()); });
    sampler.start(100);
    const double cpuStart = cpuSeconds();
    QElapsedTimer clock;
    clock.start();
    engine.open(url, true);
    QTimer::singleShot(seconds * 1000, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
    const double cpu = (cpuSeconds() - cpuStart) / (clock.elapsed() / 1000.0) * 100;
    const char* outcome = engine.completed() ? "completed"
                          : engine.playing() ? "still playing"
                          : played           ? "cut"
                                             : "never played";
    std::printf("%.1f %.1f %.1f %s at %.1f s\n", peak, peak - atRest, cpu, outcome,
                engine.position() / 1e6);
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args.at(1) == QStringLiteral("one"))
        return runOne(args.at(2), args.at(3).toInt());

    const int seconds = args.size() > 1 ? args.at(1).toInt() : 20;
    MisbehavingServer server(mediaPath(QStringLiteral("test/songs")));
    if (!server.start()) {
        std::fprintf(stderr, "the misbehaving server did not start\n");
        return 1;
    }
    std::printf("%-42s %9s %9s %7s  %s\n", "case", "peak MB", "rise MB", "CPU %", "outcome");
    for (const Case& c : kCases) {
        QProcess one;
        one.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        one.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("one"),
                   server.url(QLatin1StringView(c.behaviour), QLatin1StringView(c.song)),
                   QString::number(seconds)});
        one.waitForFinished((seconds + 30) * 1000);
        const QStringList figures =
            QString::fromUtf8(one.readAllStandardOutput()).trimmed().split(u' ');
        if (figures.size() < 4) {
            std::printf("%-42s failed\n", c.what);
            continue;
        }
        std::printf("%-42s %9s %9s %7s  %s\n", c.what, qPrintable(figures.at(0)),
                    qPrintable(figures.at(1)), qPrintable(figures.at(2)),
                    qPrintable(figures.mid(3).join(u' ')));
        std::fflush(stdout);
    }
    return 0;
}
