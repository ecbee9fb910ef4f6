// The player itself, built with time stamps for the benchmark suite: the same
// library and composition as the program, plus a driver that measures.
//
//   player_probe startup T0      first frame drawn, in ms after T0
//   player_probe timings T0 N    N clicks to playing, far seeks, automatic advances
//   player_probe redirected T0 N the same, with every song behind one redirect (the
//                                song server's /moved/), each figure named "redirected-..."
//   player_probe play T0 S       plays for S seconds (CPU and memory read from outside)
//   player_probe idle T0 S       stays paused for S seconds
//   player_probe joins T0 BASE CA FILE...
//                                plays the songs FILE... from BASE (trusting CA) in a row,
//                                once each, and quits (what sounds is recorded outside)
//
// T0 is the caller's CLOCK_MONOTONIC in nanoseconds just before it started us.
#include "MonotonicClock.h"
#include "app/ProcessSetup.h"
#include "app/TavroApp.h"
#include "catalogue/Deployment.h"
#include "engine/MpvEngine.h"
#include "engine/MpvLibrary.h"
#include "state/PlayerScreenState.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QTimer>
#include <QtQml/QQmlExtensionPlugin>

#include <cstdio>
#include <functional>

Q_IMPORT_QML_PLUGIN(TavroPlugin)

namespace {

// Runs the event loop until done() holds; false after the timeout.
bool waitUntil(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
}

double msSince(qint64 startNs)
{
    return (monotonicNs() - startNs) / 1e6;
}

void measureTimings(PlayerScreenState& state, int rounds, const char* prefix)
{
    AudioEngine* engine = state.player();
    const int songs = state.songCount();
    for (int k = 0; k < rounds; ++k) {
        const int song = (k * 7 + 3) % songs;
        qint64 start = monotonicNs();
        state.loadTrack(song);
        if (!waitUntil([&] { return state.playing(); }, 10000)) {
            std::printf("%sclick timeout\n", prefix);
            continue;
        }
        std::printf("%sclick %.1f\n", prefix, msSince(start));
        waitUntil([&] { return state.duration() > 0; }, 5000);

        const qint64 target = state.duration() * 9 / 10;
        start = monotonicNs();
        engine->seek(target);
        if (waitUntil([&] { return state.position() >= target - 500'000; }, 10000))
            std::printf("%sseek %.1f\n", prefix, msSince(start));

        // Near the end, then time from the completion to the next song playing.
        qint64 completedAt = 0;
        const auto watch = QObject::connect(engine, &AudioEngine::completedChanged, [&](bool done) {
            if (done)
                completedAt = monotonicNs();
        });
        engine->seek(state.duration() - 1'500'000);
        if (waitUntil([&] { return completedAt != 0; }, 15000) &&
            waitUntil([&] { return state.playing() && state.index() != song; }, 10000)) {
            std::printf("%sgap %.1f\n", prefix, (monotonicNs() - completedAt) / 1e6);
        }
        QObject::disconnect(watch);
        std::fflush(stdout);
    }
}

// The songs of a join measurement instead of the built-in catalogue.
Deployment joinSongs(int argc, char* argv[])
{
    QStringList files;
    for (int i = 5; i < argc; ++i)
        files << QString::fromLocal8Bit(argv[i]);
    return Deployment{files, QString::fromLocal8Bit(argv[3]), QString::fromLocal8Bit(argv[4])};
}

// The built-in songs, each behind one redirect of the song server.
Deployment redirectedSongs()
{
    Deployment songs = builtInDeployment();
    songs.songBaseUrl.replace(QStringLiteral("/songs/"), QStringLiteral("/moved/"));
    return songs;
}

void playEachOnce(PlayerScreenState& state)
{
    int ends = 0;
    QObject::connect(state.player(), &AudioEngine::completedChanged, qApp,
                     [&state, ends](bool done) mutable {
                         if (done && ++ends == state.songCount())
                             QTimer::singleShot(200, qApp, &QCoreApplication::quit);
                     });
    state.loadTrack(0);
}

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: %s startup|timings|redirected|play|idle|joins T0 "
                     "[N|SECONDS|BASE CA FILE...]\n",
                     argv[0]);
        return 2;
    }
    const QByteArray mode = argv[1];
    const qint64 t0 = QByteArray(argv[2]).toLongLong();
    const int amount = argc > 3 ? QByteArray(argv[3]).toInt() : 0;
    if (mode == "joins" && argc < 7) {
        std::fprintf(stderr, "usage: %s joins T0 BASE CA FILE FILE...\n", argv[0]);
        return 2;
    }
    if (const QString problem = MpvLibrary::load(); !problem.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(problem));
        return 1;
    }
    setUpProcess();
    // Where no sound server runs, the benchmark asks for the null output: the
    // player would otherwise hold every song until one appears.
    TavroApp tavro(mode == "joins"        ? joinSongs(argc, argv)
                   : mode == "redirected" ? redirectedSongs()
                                          : builtInDeployment(),
                   qEnvironmentVariable("TAVRO_BENCH_AUDIO_OUTPUT"));
    QQuickWindow* window = tavro.window();
    if (window == nullptr)
        return 1;
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [t0, &mode] {
        static bool first = true;
        if (!first)
            return;
        first = false;
        std::printf("first-frame %.1f\n", (monotonicNs() - t0) / 1e6);
        std::fflush(stdout);
        if (mode == "startup")
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    });

    if (mode == "timings" || mode == "redirected") {
        QTimer::singleShot(500, [&] {
            measureTimings(tavro.state(), amount, mode == "redirected" ? "redirected-" : "");
            QCoreApplication::quit();
        });
    } else if (mode == "joins") {
        QTimer::singleShot(500, [&] { playEachOnce(tavro.state()); });
    } else if (mode == "play" || mode == "idle") {
        if (mode == "play")
            QTimer::singleShot(500, [&] { tavro.state().togglePlay(); });
        QTimer::singleShot(amount * 1000, qApp, &QCoreApplication::quit);
    }
    return tavro.exec();
}
