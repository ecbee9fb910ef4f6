// How the library queries and the state scale with a large catalogue:
// 100,000 made-up entries. Prints figures; asserts nothing.
#include "ScaleFixtures.h"
#include "catalogue/ArtistIndex.h"
#include "state/PlayerScreenState.h"
#include "models/SongListModel.h"
#include "support/FakeEngine.h"

#include <QCoreApplication>

#include <cstdio>

// Locals are destroyed in reverse order, so the catalogue, made before the state and the model,
// outlives both.
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    constexpr int kSongs = 100'000;
    const Deployment deployment{madeUpEntries(kSongs), QStringLiteral("https://127.0.0.1/songs/"), {}};
    // Read after the entries are made, so the names themselves belong to the baseline and the rise
    // covers what is built from them.
    const long before = residentKiB();

    std::unique_ptr<Catalogue> songs;
    const double build = millisecondsOf([&] { songs = std::make_unique<Catalogue>(deployment); });
    auto fake = std::make_unique<FakeEngine>();
    // Taken before the move below, after which fake no longer owns the engine; the position
    // reports go in through this pointer.
    FakeEngine* engine = fake.get();
    PlayerScreenState state(*songs, std::move(fake), nullptr);
    state.initState();
    SongListModel display;
    display.setScreenState(&state);

    // The figure holds one query besides the preparation. It runs first, so that the keystrokes
    // below are timed after prepareSearch was called.
    const double index = millisecondsOf([&] {
        state.prepareSearch();
        state.editQuery(QStringLiteral("e"));
    });
    // Without this the next query would repeat the text already set instead of starting from an
    // empty one.
    state.clearQuery();
    const double firstKey = millisecondsOf([&] { state.editQuery(QStringLiteral("e")); });
    // Two queries per pass, hence the halving: 30 ms a pass is 15 ms a keystroke. The letters
    // alternate so that no call repeats the query before it.
    const double oneLetter = millisecondsOf([&] {
        state.editQuery(QStringLiteral("o"));
        state.editQuery(QStringLiteral("e"));
    }, 10) / 2;
    const double sixLetters = millisecondsOf([&] {
        state.editQuery(QStringLiteral("velvet"));
        state.editQuery(QStringLiteral("cobalt"));
    }, 10) / 2;
    // Made on a worker thread by now; timed here on its own.
    const double artists = millisecondsOf([&] { ArtistIndex grouped(*songs); });
    // Grows with each report, so that none repeats the last position.
    qint64 position = 0;
    constexpr int kReports = 100'000;
    const double report = millisecondsOf([&] { engine->reportPosition(position += 20'000); }, kReports);
    const long after = residentKiB();

    std::printf("catalogue of %d songs\n", kSongs);
    std::printf("  build kSongs                        %8.2f ms\n", build);
    std::printf("  index, made after the first frame   %8.2f ms  (on a worker thread)\n", index);
    std::printf("  first keystroke                     %8.2f ms\n", firstKey);
    std::printf("  keystroke, one-letter query         %8.2f ms  (%lld rows)\n", oneLetter,
                static_cast<long long>(state.displaySongs().size()));
    std::printf("  keystroke, six-letter query         %8.2f ms\n", sixLetters);
    std::printf("  artists grouped (%lld labels)        %8.2f ms\n",
                static_cast<long long>(state.artists().size()), artists);
    std::printf("  one position report                 %8.2f us\n", report * 1000);
    std::printf("  memory: %ld KiB before, %ld KiB after (+%.1f MiB)\n", before, after,
                (after - before) / 1024.0);
    return 0;
}
