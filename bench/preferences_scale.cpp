// What 100,000 likes and a bloated preference file cost the GUI thread and a
// save: the longest single stretch the GUI thread is busy while the stored
// likes arrive, a like toggled, and a save over a 50 MB file of junk keys.
// Prints figures; asserts nothing.
#include "ScaleFixtures.h"
#include "settings/IniPreferenceStore.h"
#include "state/PlayerScreenState.h"
#include "models/SongListModel.h"
#include "support/FakeEngine.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <random>

namespace {

// Wall and CPU milliseconds.
struct Span
{
    double wall = 0;
    double cpu = 0;

    void widen(const Span& other)
    {
        wall = std::max(wall, other.wall);
        cpu = std::max(cpu, other.cpu);
    }
};

template <typename F> Span spanOf(F&& work)
{
    const double cpu = threadCpuMs();
    const double wall = millisecondsOf(std::forward<F>(work));
    return Span{wall, threadCpuMs() - cpu};
}

// Times every event the GUI thread handles: the longest is the longest the
// screen could not have been redrawn.
class TimedApplication final : public QCoreApplication
{
public:
    using QCoreApplication::QCoreApplication;

    bool notify(QObject* receiver, QEvent* event) override
    {
        if (m_depth++ > 0) {
            const bool handled = QCoreApplication::notify(receiver, event);
            --m_depth;
            return handled;
        }
        bool handled = false;
        m_longest.widen(spanOf([&] { handled = QCoreApplication::notify(receiver, event); }));
        --m_depth;
        return handled;
    }

    // The longest event since the last call.
    Span takeLongest() { return std::exchange(m_longest, Span{}); }

private:
    int m_depth = 0;
    Span m_longest;
};

// 1.2 million lines of "key=value" junk around the three keys, about 50 MB.
bool writeJunkFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write("[General]\nbass=3\nliked=a.mp3, b.mp3\nvol=0.4\n");
    QByteArray chunk;
    for (int i = 0; i < 1'200'000; ++i) {
        chunk += "junk" + QByteArray::number(i) + "=left over by some other program\n";
        if (chunk.size() > (1 << 20)) {
            file.write(chunk);
            chunk.clear();
        }
    }
    file.write(chunk);
    return true;
}

// One save in a process of its own, so its peak memory is its own: what a
// save costs on top of the process as it was before it.
int saveOnce(const QString& path, int likes)
{
    Preferences preferences{{}, 0.4, 3};
    for (int i = 0; i < likes; ++i)
        preferences.liked.append(QStringLiteral("Some Artist - Some Title %1.mp3").arg(i));
    resetPeakResident();
    const long start = residentKiB();
    bool ok = false;
    const double ms = millisecondsOf([&] { ok = IniPreferenceStore::write(path, preferences); });
    std::printf("%.1f %ld %d\n", ms, peakResidentKiB() - start, ok ? 1 : 0);
    return 0;
}

void printSave(const char* what, const QString& path, int likes)
{
    const double before = double(QFileInfo(path).size()) / 1e6;
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("save"), path, QString::number(likes)});
    child.waitForFinished(300'000);
    const QList<QByteArray> figures = child.readAllStandardOutput().trimmed().split(' ');
    if (figures.size() != 3) {
        std::printf("  %-34s did not finish\n", what);
        return;
    }
    std::printf("  %-34s %8.1f ms  peak +%.1f MiB  file %.2f MB -> %.2f MB%s\n", what,
                figures.at(0).toDouble(), figures.at(1).toDouble() / 1024.0, before,
                double(QFileInfo(path).size()) / 1e6, figures.at(2) == "1" ? "" : "  (failed)");
}

} // namespace

int main(int argc, char* argv[])
{
    TimedApplication app(argc, argv);
    if (argc == 4 && qstrcmp(argv[1], "save") == 0)
        return saveOnce(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt());
    constexpr int kSongs = 100'000;
    const Catalogue songs(
        Deployment{madeUpEntries(kSongs), QStringLiteral("https://127.0.0.1/songs/"), {}});
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("preferences.ini"));

    // Every song liked, in an order unlike the catalogue's.
    Preferences stored{{}, 0.4, 3};
    for (const Song& song : songs.songs())
        stored.liked.append(song.file());
    std::shuffle(stored.liked.begin(), stored.liked.end(), std::mt19937(7));
    IniPreferenceStore::write(path, stored);

    std::printf("%d songs, %d stored likes (GUI thread: longest single event)\n", kSongs, kSongs);
    {
        IniPreferenceStore store(path);
        PlayerScreenState state(songs, std::make_unique<FakeEngine>(), &store);
        SongListModel display;
        display.setScreenState(&state);
        SongListModel liked;
        liked.setSource(SongListModel::Liked);
        liked.setScreenState(&state);

        const double init = millisecondsOf([&] { state.initState(); });
        app.takeLongest();
        QElapsedTimer arrival;
        arrival.start();
        const QDeadlineTimer deadline(60'000);
        while (state.liked().size() < kSongs && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        const double arrived = double(arrival.nsecsElapsed()) / 1e6;
        std::printf("  initState                          %8.2f ms\n", init);
        const Span arrive = app.takeLongest();
        std::printf("  stored likes arrive                %8.2f ms  (CPU %.2f ms; %lld likes, %lld "
                    "listed, %.0f ms from load to screen)\n",
                    arrive.wall, arrive.cpu, static_cast<long long>(state.liked().size()),
                    static_cast<long long>(liked.rowCount()), arrived);
        store.waitForSaves();

        // Unlike and like again songs spread over the catalogue and the list.
        QList<double> walls;
        QList<double> cpus;
        for (int i = 0; i < 20; ++i) {
            const QString file = songs.at((i * 7919) % kSongs).file();
            Span toggle = spanOf([&] { state.toggleLike(file); });
            QCoreApplication::processEvents();
            toggle.widen(app.takeLongest());
            walls.append(toggle.wall);
            cpus.append(toggle.cpu);
            store.waitForSaves();
        }
        std::sort(walls.begin(), walls.end());
        std::sort(cpus.begin(), cpus.end());
        std::printf("  one like toggled                   %8.2f ms  (CPU %.2f ms; median of 20; "
                    "longest %.2f ms, CPU %.2f ms)\n",
                    walls.at(walls.size() / 2), cpus.at(cpus.size() / 2), walls.last(),
                    cpus.last());
    }

    std::printf("saves (on the store's own thread; each in a process of its own)\n");
    printSave("100,000 likes, no junk", path, kSongs);
    const QString junk = dir.filePath(QStringLiteral("junk.ini"));
    if (!writeJunkFile(junk)) {
        std::printf("  could not write the junk file\n");
        return 1;
    }
    printSave("2 likes over 50 MB of junk keys", junk, 2);
    printSave("the same, saved again", junk, 2);
    return 0;
}
