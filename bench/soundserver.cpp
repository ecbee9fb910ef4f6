// The listener's sound server goes away mid-song and comes back: the real
// state and libmpv engine, with their usual sound outputs, against a private
// PulseAudio that is killed and started again. Prints the process's CPU while
// the song is held with no sound server, beside its CPU paused the same way,
// and how long after the server answered again its sink heard the song. No
// window: the figures are the engine's and the state's alone.
//
// Usage: bench_soundserver [away-seconds]   (default 60)
#include "support/SoundServer.h"
#include "app/ProcessSetup.h"
#include "catalogue/Catalogue.h"
#include "engine/MpvEngine.h"
#include "engine/MpvLibrary.h"
#include "state/PlayerScreenState.h"
#include "support/SongServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

// CPU time of the whole process, in milliseconds.
qint64 cpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

// The process's CPU over a window of wall time, in % of one core; the event
// loop sleeps between events, so the harness costs nothing.
double cpuOver(int seconds)
{
    const qint64 before = cpuMs();
    QElapsedTimer wall;
    wall.start();
    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();
    return 100.0 * double(cpuMs() - before) / double(wall.elapsed());
}

int fail(const char* why)
{
    std::fprintf(stderr, "bench: %s\n", why);
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int awaySeconds = args.size() > 1 ? args.at(1).toInt() : 60;
    if (awaySeconds <= 0) {
        std::fprintf(stderr, "usage: bench_soundserver [away-seconds]\n");
        return 2;
    }
    if (const QString problem = MpvLibrary::load(); !problem.isEmpty())
        return fail(qPrintable(problem));
    setUpProcess();
    SoundServer sound;
    if (!sound.start())
        return fail(qPrintable(QStringLiteral("no PulseAudio: ") + sound.problem()));
    SongServer songs;
    if (!songs.start())
        return fail("the song server did not start");
    const Catalogue catalogue(
        Deployment{{QStringLiteral("long.mp3")}, songs.baseUrl(), SongServer::caFile()});
    PlayerScreenState state(
        catalogue, std::make_unique<MpvEngine>(MpvEngine::Config{SongServer::caFile(), {}}),
        nullptr);
    state.initState();
    state.loadTrack(0);
    if (!QTest::qWaitFor([&] { return state.position() > 2'000'000; }, 15000))
        return fail("the song did not start");

    sound.kill();
    if (!QTest::qWaitFor([&] { return state.waiting(); }, 10000))
        return fail("the player did not hold the song");
    const qint64 heldAt = state.position();
    std::printf("sound server away for %d s, the song held at %.2f s\n", awaySeconds,
                double(heldAt) / 1e6);
    std::printf("player.cpu.soundless %.2f\n", cpuOver(awaySeconds));
    if (state.position() != heldAt || !state.waiting())
        return fail("the song was not held while the sound server was away");
    state.togglePlay();
    std::printf("player.cpu.soundless-paused %.2f\n", cpuOver(std::min(awaySeconds, 30)));
    state.togglePlay();

    if (!sound.start() || !sound.record())
        return fail(
            qPrintable(QStringLiteral("PulseAudio did not start again: ") + sound.problem()));
    if (!QTest::qWaitFor([&] { return sound.soundAfterMs() >= 0; }, 30000))
        return fail("no sound after the sound server came back");
    std::printf("player.sound-back %lld\n", sound.soundAfterMs());
    return 0;
}
