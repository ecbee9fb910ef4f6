// Helpers for ./bench, which owns the set-up and the processes' lifetimes:
//
//   bench_suite urls                        the catalogue's song addresses, one a line
//   bench_suite launch PROGRAM ARGS...      runs PROGRAM in this process; an argument
//                                           "T0" becomes CLOCK_MONOTONIC in ns just before
//   bench_suite until MS TEXT PROGRAM ARGS  starts PROGRAM and prints the ms until a line of
//                                           its output contains TEXT, then stops it
//   bench_suite joins NAME PCM SONG_SECONDS JOINS
//                                           "NAME.join MS" for each join of a recording
//                                           (s16le mono 44.1 kHz) of songs played in a row
//   bench_suite report RESULTS CATALOGUE PEER
//                                           the table of medians, ratios and targets
#include "Figures.h"
#include "JoinSilence.h"
#include "MonotonicClock.h"
#include "ReportTable.h"
#include "catalogue/Catalogue.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Builds the same Catalogue from builtInDeployment() that a caller would get in C++, so the
// addresses come from song.url() and need not be put together a second time in a script.
int printUrls()
{
    const Catalogue songs(builtInDeployment());
    for (const Song& song : songs.songs())
        std::printf("%s\n", qPrintable(song.url()));
    return 0;
}

// Replaces this process by PROGRAM instead of starting a child, so the process id the caller holds
// stays valid for signals and for reading CPU or memory. It returns only when the exec fails. The
// started program can subtract the stamp from its own clock reading because CLOCK_MONOTONIC is
// shared by all processes on the machine.
int launch(char** argv)
{
    // Named rather than temporary because args keeps a pointer into its bytes, which must stay
    // alive until execvp has copied them.
    const QByteArray t0 = QByteArray::number(monotonicNs());
    std::vector<char*> args;
    // Walks to the null that ends main's argv, so the caller must pass a tail of that array. Only
    // an argument that is exactly "T0" is replaced, wherever it stands; "T01" goes through
    // unchanged.
    for (char** arg = argv; *arg != nullptr; ++arg)
        args.push_back(std::strcmp(*arg, "T0") == 0 ? const_cast<char*>(t0.constData()) : *arg);
    // execvp finds the end of the list by this null entry.
    args.push_back(nullptr);
    execvp(args.front(), args.data());
    std::perror(args.front());
    // Reached only after a failed exec; 127 is the status shells use for a command that could not
    // be found.
    return 127;
}

// Ends a direct child that has not been waited for yet, and always reaps it. If it has already
// exited it remains a zombie until waitpid, so its id cannot have passed to another process and
// the SIGTERM does no harm.
void stopChild(pid_t child)
{
    kill(child, SIGTERM);
    // Up to 30 tries with 100 ms between them give the child about 3 s to shut down by itself.
    // WNOHANG makes waitpid return 0 at once while it still runs.
    for (int i = 0; i < 30; ++i) {
        if (waitpid(child, nullptr, WNOHANG) == child)
            return;
        usleep(100'000);
    }
    // SIGKILL cannot be caught or ignored, so the blocking wait that follows needs no time limit
    // of its own.
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
}

// The output is read in chunks as it arrives; a line is timed when its end
// arrives, which for a program that flushes whole lines is when it was written.
int timeUntil(int timeoutMs, const QByteArray& text, char** argv)
{
    int out[2];
    if (pipe(out) != 0)
        return 1;
    // Taken before fork, so the figure includes creating the process and loading the program.
    const qint64 start = monotonicNs();
    const pid_t child = fork();
    if (child == 0) {
        // Both streams go into the one pipe, so TEXT counts whether the program prints it as
        // output or as a diagnostic.
        dup2(out[1], STDOUT_FILENO);
        dup2(out[1], STDERR_FILENO);
        close(out[0]);
        close(out[1]);
        execvp(argv[0], argv);
        // _exit skips the exit handlers and stdio buffers inherited from the parent, which belong
        // to the parent alone. The parent then sees the pipe close and reports that the text never
        // came.
        _exit(127);
    }
    // The parent must give up its own copy of the write end. While any copy is open, read would
    // not report end of file after the child has gone, and the loop would sit out the whole
    // timeout.
    close(out[1]);
    QByteArray pending;
    int status = 1;
    for (;;) {
        // Recomputed on every round, so the timeout limits the whole wait and not each silence.
        // With a timeout of 5000 ms and 1200 ms gone, poll may wait 3800 ms at most, however often
        // output arrives.
        const int left = int(timeoutMs - (monotonicNs() - start) / 1'000'000);
        pollfd ready{out[0], POLLIN, 0};
        if (left <= 0 || poll(&ready, 1, left) <= 0)
            break;
        char chunk[4096];
        const ssize_t got = read(out[0], chunk, sizeof chunk);
        // Zero is end of file and a negative value an error. Either way a last line without its
        // newline is dropped unsearched, and status stays 1.
        if (got <= 0)
            break;
        pending.append(chunk, got);
        // Only the part up to the last newline is searched. If "READY" arrives as "x\nREA" and
        // then "DY\n", the first round searches "x" and keeps "REA"; the second searches "READY"
        // and matches.
        const qsizetype end = pending.lastIndexOf('\n');
        if (end >= 0 && pending.left(end).contains(text)) {
            std::printf("%.1f\n", (monotonicNs() - start) / 1e6);
            status = 0;
            break;
        }
        // Drops the lines already searched and keeps the unfinished one. Without a newline end is
        // -1, so nothing is removed and the next chunk is joined on.
        pending.remove(0, end + 1);
    }
    // Closed before the child is stopped, so that a child still printing gets a write error or
    // SIGPIPE instead of blocking on a full pipe during its shutdown.
    close(out[0]);
    stopChild(child);
    if (status != 0)
        std::fprintf(stderr, "bench: no \"%s\" from %s within %d ms\n", text.constData(), argv[0],
                     timeoutMs);
    return status;
}

// A missing figure stays missing. Turned into 0 it would become a limit that nothing can meet.
std::optional<double> scaled(std::optional<double> value, double factor)
{
    return value ? std::optional(*value * factor) : std::nullopt;
}

// Needs both figures and a reference above zero, since it divides by it. 300 against 200 with the
// name "mpv" gives "1.50× mpv".
QString ratioText(std::optional<double> value, std::optional<double> reference, const QString& name)
{
    if (!value || !reference || *reference <= 0)
        return QStringLiteral("%1: not measured").arg(name);
    return QStringLiteral("%1× %2").arg(QString::number(*value / *reference, 'f', 2), name);
}

// The three texts are put in by one arg() call. Chained calls would search the inserted text
// again, and a name from the command line may itself hold a "%1".
QString figureText(std::optional<double> value, const QString& unit, const QString& name)
{
    if (!value)
        return QStringLiteral("%1: not measured").arg(name);
    // Fractions of a percent need their second decimal to be compared.
    return QStringLiteral("%1 %2 %3")
        .arg(name, QString::number(*value, 'f', *value < 10 ? 2 : 1), unit);
}

// The smaller of two limits, where a missing one does not count: 3.0 and nothing give 3.0. The
// result is empty only when both are missing.
std::optional<double> lower(std::optional<double> a, std::optional<double> b)
{
    if (a && b)
        return std::min(*a, *b);
    return a ? a : b;
}

// The catalogue benchmark prints "  label   value unit" lines and one memory line.
void addCatalogue(ReportTable& table, const QString& path)
{
    QFile file(path);
    bool sawBuild = false;
    if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        // Two or more spaces separate label from value, so a label may hold single spaces. "
        // build   12.5 ms" gives "build", "12.5" and "ms". Lines of another shape are skipped,
        // unless the memory pattern finds its figure in them.
        static const QRegularExpression figure(
            QStringLiteral("^\\s+(\\S.*\\S)\\s{2,}([0-9.]+) (ms|us)"));
        static const QRegularExpression memory(QStringLiteral("\\(\\+([0-9.]+) MiB\\)"));
        while (!file.atEnd()) {
            const QString line = QString::fromUtf8(file.readLine());
            if (const auto m = figure.match(line); m.hasMatch()) {
                const QString label = QStringLiteral("catalogue: ") + m.captured(1);
                const double value = m.captured(2).toDouble();
                if (m.captured(1).startsWith(QLatin1StringView("build"))) {
                    sawBuild = true;
                    table.addAtMost(label, value, m.captured(3), 200, {}, {});
                } else if (m.captured(1).contains(QLatin1StringView("keystroke"))) {
                    table.addAtMost(label, value, m.captured(3), 16, {}, {});
                } else {
                    table.addInfo(label, value, m.captured(3), {});
                }
            } else if (const auto m = memory.match(line); m.hasMatch()) {
                table.addInfo(QStringLiteral("catalogue: memory added"), m.captured(1).toDouble(),
                              QStringLiteral("MiB"), {});
            }
        }
    }
    // Without this row a catalogue file that is absent, unreadable or cut short would simply leave
    // the report shorter. A row with no value keeps the gap in sight.
    if (!sawBuild)
        table.addAtMost(QStringLiteral("catalogue: build"), std::nullopt, QStringLiteral("ms"), 200,
                        {}, {});
}

// Turns the collected figures into one table. Limits are either fixed numbers or derived from mpv,
// the bare window or the peer in the same results, so a derived limit moves with the machine.
// Missing figures travel as empty optionals through the helpers above, and the rows are still
// added.
int report(const QString& resultsPath, const QString& cataloguePath, const QString& peerName)
{
    Figures f;
    if (!f.load(resultsPath)) {
        std::fprintf(stderr, "bench: cannot read %s\n", qPrintable(resultsPath));
        return 1;
    }
    // "-" in place of a name means that no peer was measured; its figures are then neither read,
    // shown, required nor used as a limit.
    const bool peer = peerName != QLatin1StringView("-");
    const QString ms = QStringLiteral("ms");
    const QString percent = QStringLiteral("%");
    const QString mib = QStringLiteral("MiB");
    const auto mpvStart = f.median(QStringLiteral("mpv.start"));
    // The memory figures are divided by 1024 to give MiB, so the results must hold KiB: 51200
    // becomes 50.
    const auto mebibytes = [&f](const char* key) {
        return scaled(f.median(QLatin1StringView(key)), 1 / 1024.0);
    };

    ReportTable table;
    const auto firstFrame = f.median(QStringLiteral("player.first-frame"));
    table.addAtMost(QStringLiteral("start → first frame drawn"), firstFrame, ms, 400,
                    figureText(mpvStart, ms, QStringLiteral("mpv start → playing")) +
                        QStringLiteral("; ") +
                        ratioText(firstFrame, mpvStart, QStringLiteral("mpv")),
                    {});
    // The limit is relative: with mpv starting in a median of 250 ms, a click may take 300 ms.
    const auto click = f.median(QStringLiteral("player.click"));
    table.addAtMost(QStringLiteral("click → playing"), click, ms, scaled(mpvStart, 1.2),
                    ratioText(click, mpvStart, QStringLiteral("mpv start → playing")),
                    QStringLiteral("1.2 × mpv"));
    // For information only, so it has no limit; the ratio to the direct click shows what the
    // redirect adds.
    const auto redirected = f.median(QStringLiteral("player.redirected-click"));
    table.addInfo(QStringLiteral("click → playing through one redirect"), redirected, ms,
                  ratioText(redirected, click, QStringLiteral("click → playing")));
    table.addAtMost(QStringLiteral("far seek over HTTPS"), f.median(QStringLiteral("player.seek")),
                    ms, 150, {}, {});
    table.addAtMost(QStringLiteral("gap at automatic advance"),
                    f.median(QStringLiteral("player.gap")), ms, 100, {}, {});
    // The largest join is judged, not the median, because one long silence among many short ones
    // would vanish in a median.
    table.addAtMost(
        QStringLiteral("silence at a join (largest, null sink)"),
        f.largest(QStringLiteral("player.join")), ms, 5,
        figureText(f.largest(QStringLiteral("mpv.join")), ms, QStringLiteral("mpv playlist")) +
            QStringLiteral(" over %1 joins").arg(f.count(QStringLiteral("player.join"))),
        {});

    // What a bare window fading one dot costs its GUI thread at the pace the
    // ornaments move: the least any frame costs the software renderer. The
    // shown figures are judged against it, measured in the same run.
    const auto floorPlay = f.median(QStringLiteral("floor.gui.67"));
    const auto floorIdle = f.median(QStringLiteral("floor.gui.133"));
    const QString floor = QStringLiteral("bare window, one dot at %1 Hz");
    const QString floorPlayText = figureText(floorPlay, percent, floor.arg(QStringLiteral("15")));
    const QString floorIdleText = figureText(floorIdle, percent, floor.arg(QStringLiteral("7.5")));
    const QString overFloor = QStringLiteral("1.3 × the bare window");

    const auto cpuPlay = f.median(QStringLiteral("player.cpu.play"));
    const auto mpvCpu = f.median(QStringLiteral("mpv.cpu.play"));
    const auto peerCpu = peer ? f.median(QStringLiteral("peer.cpu.play")) : std::nullopt;
    QString cpuReference =
        figureText(mpvCpu, percent, QStringLiteral("mpv")) + QStringLiteral(" (") +
        ratioText(cpuPlay, mpvCpu, QStringLiteral("mpv")) + QStringLiteral("); ") + floorPlayText;
    if (peer)
        cpuReference += QStringLiteral("; ") + figureText(peerCpu, percent, peerName);
    // mpv's own work, plus what drawing costs at the floor's pace, plus a little.
    const auto playLimit =
        mpvCpu && floorPlay ? std::optional(*mpvCpu + 1.3 * *floorPlay + 0.3) : std::nullopt;
    // With mpv at 2.0 %, the bare window at 1.0 % and a peer at 3.0 %, playLimit is 2.0 + 1.3 +
    // 0.3 = 3.6 and the peer's 3.0 becomes the limit. If mpv or the bare window was not measured,
    // playLimit is empty and the peer alone decides.
    table.addAtMost(QStringLiteral("CPU playing, shown (one core)"), cpuPlay, percent,
                    lower(peerCpu, playLimit), cpuReference,
                    QStringLiteral("mpv + 1.3 × the bare window + 0.3 %") +
                        (peer ? QStringLiteral(", and the lightest GUI peer") : QString()));
    const auto cpuHidden = f.median(QStringLiteral("player.cpu.play-hidden"));
    table.addAtMost(QStringLiteral("CPU playing, hidden (one core)"), cpuHidden, percent,
                    scaled(mpvCpu, 0.75), ratioText(cpuHidden, mpvCpu, QStringLiteral("mpv")),
                    QStringLiteral("0.75 × mpv"));
    const auto cpuIdle = f.median(QStringLiteral("player.cpu.idle"));
    table.addInfo(QStringLiteral("CPU paused, shown (one core)"), cpuIdle, percent, floorIdleText);
    table.addAtMost(QStringLiteral("CPU paused, hidden (one core)"),
                    f.median(QStringLiteral("player.cpu.idle-hidden")), percent, 0.05, {}, {});
    // The GUI thread alone: other programs on the machine disturb it less.
    const QString gui = QStringLiteral("GUI thread ");
    table.addAtMost(gui + QStringLiteral("playing, shown"),
                    f.median(QStringLiteral("player.gui.play")), percent, scaled(floorPlay, 1.3),
                    floorPlayText, overFloor);
    table.addAtMost(gui + QStringLiteral("playing, hidden"),
                    f.median(QStringLiteral("player.gui.play-hidden")), percent, 0.1, {}, {});
    table.addAtMost(gui + QStringLiteral("paused, shown"),
                    f.median(QStringLiteral("player.gui.idle")), percent, scaled(floorIdle, 1.3),
                    floorIdleText, overFloor);
    table.addInfo(gui + QStringLiteral("paused, hidden"),
                  f.median(QStringLiteral("player.gui.idle-hidden")), percent, {});
    // Measured without a window: the engine and the state alone, so at most
    // what the whole paused player costs.
    table.addAtMost(QStringLiteral("CPU waiting through a 60 s outage (no window)"),
                    f.median(QStringLiteral("player.cpu.waiting")), percent, lower(3.0, cpuIdle),
                    figureText(cpuIdle, percent, QStringLiteral("paused, with its window")),
                    QStringLiteral("paused cost"));
    table.addAtMost(QStringLiteral("host answers again → playing"),
                    f.median(QStringLiteral("player.recovery")), ms, 5000, {}, {});
    // The limit is the paused cost but never above 3 %: a paused figure of 1.2 gives 1.2, one of 4
    // gives 3, and a missing one gives 3.
    table.addAtMost(QStringLiteral("CPU with no sound server for 60 s (no window)"),
                    f.median(QStringLiteral("player.cpu.soundless")), percent, lower(3.0, cpuIdle),
                    figureText(f.median(QStringLiteral("player.cpu.soundless-paused")), percent,
                               QStringLiteral("paused meanwhile")),
                    QStringLiteral("paused cost"));
    table.addAtMost(QStringLiteral("sound server back → sound on its sink"),
                    f.median(QStringLiteral("player.sound-back")), ms, 3000, {}, {});

    // The kind is both the tail of the keys, as in "player.rss" and "mpv.hwm", and the choice of
    // label. VmRSS is the memory resident at the moment of reading, VmHWM its peak.
    for (const char* kind : {"rss", "hwm"}) {
        const QString name = QLatin1StringView(kind) == QLatin1StringView("rss")
                                 ? QStringLiteral("VmRSS")
                                 : QStringLiteral("VmHWM");
        const QByteArray key = QByteArray(kind);
        const auto value = mebibytes(("player." + key).constData());
        const auto peerValue = peer ? mebibytes(("peer." + key).constData()) : std::nullopt;
        QString reference =
            figureText(mebibytes(("mpv." + key).constData()), mib, QStringLiteral("mpv"));
        if (peer)
            reference += QStringLiteral("; ") + figureText(peerValue, mib, peerName);
        // Below every peer: the limit is the smaller of 80 MiB and the peer's figure.
        table.addAtMost(QStringLiteral("memory playing, %1").arg(name), value, mib,
                        lower(80.0, peerValue), reference,
                        peer ? QStringLiteral("80 MiB and below %1").arg(peerName) : QString());
    }
    addCatalogue(table, cataloguePath);

    table.print();

    // The comparison figures that must be present for the report to count as complete. They are
    // checked by key here because a missing reference may only show as "not measured" inside a row
    // that has its own value.
    QStringList required = {QStringLiteral("mpv.start"), QStringLiteral("mpv.cpu.play"),
                            QStringLiteral("mpv.rss"), QStringLiteral("mpv.hwm")};
    if (peer)
        required << QStringLiteral("peer.cpu.play") << QStringLiteral("peer.rss")
                 << QStringLiteral("peer.hwm");
    QStringList absent;
    for (const QString& key : std::as_const(required)) {
        if (f.count(key) == 0)
            absent << key;
    }
    if (!absent.isEmpty())
        std::printf("\nReferences not measured: %s\n",
                    qPrintable(absent.join(QStringLiteral(", "))));
    // Fails for an incomplete run, whether the table counts something missing or a reference is
    // absent.
    return table.missing() > 0 || !absent.isEmpty() ? 1 : 0;
}

// Prints figures to stdout and everything else to stderr, so the caller can collect stdout as
// results.
int joins(const QByteArray& name, const QString& path, double songSeconds, int count)
{
    constexpr int kRate = 44100;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "bench: cannot read %s\n", qPrintable(path));
        return 1;
    }
    // The whole recording is read into memory. The rate has to match how it was made, since
    // positions in seconds are found by it.
    const JoinSilence recording(file.readAll(), kRate);
    // A number of joins lies between one more song than that. Four joins of 10 s songs make 50 s,
    // and the check below then refuses anything that sounded for less than 45 s: half a song of
    // tolerance, so a whole missing song is noticed.
    const double expected = songSeconds * (count + 1);
    std::fprintf(stderr, "bench: %s sounded for %.2f s of the %.2f s its songs last\n",
                 name.constData(), recording.soundingSeconds(), expected);
    // A recording that stops early missed joins: its figures would flatter.
    if (recording.soundingSeconds() < expected - songSeconds / 2) {
        std::fprintf(stderr, "bench: %s did not play every song: no join figures\n",
                     name.constData());
        return 1;
    }
    for (const double ms : recording.atJoins(songSeconds, count))
        std::printf("%s.join %.2f\n", name.constData(), ms);
    return 0;
}

// Status 2 tells a wrong call apart from a measurement that failed with 1.
int usage()
{
    std::fprintf(stderr, "usage: bench_suite urls | launch PROGRAM ARGS... | "
                         "until MS TEXT PROGRAM ARGS... | joins NAME PCM SONG_SECONDS JOINS | "
                         "report RESULTS CATALOGUE PEER\n");
    return 2;
}

} // namespace

int main(int argc, char* argv[])
{
    const QByteArray command = argc > 1 ? argv[1] : "";
    // This and "until" come before QCoreApplication is built. Its constructor may take arguments
    // it recognises out of argv, and these belong to PROGRAM; it also keeps Qt's set-up out of the
    // process that execs or forks.
    if (command == "launch" && argc > 2)
        return launch(argv + 2);
    // More than four arguments guarantee that a program follows MS and TEXT. A time that is not a
    // number reads as 0, which ends the wait at once as a failure.
    if (command == "until" && argc > 4)
        return timeUntil(QByteArray(argv[2]).toInt(), argv[3], argv + 4);
    QCoreApplication app(argc, argv);
    if (command == "urls")
        return printUrls();
    if (command == "joins" && argc == 6)
        return joins(argv[2], QString::fromLocal8Bit(argv[3]), QByteArray(argv[4]).toDouble(),
                     QByteArray(argv[5]).toInt());
    if (command == "report" && argc == 5)
        return report(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                      QString::fromLocal8Bit(argv[4]));
    // Reached by an unknown command and by a known one with the wrong number of arguments.
    return usage();
}
