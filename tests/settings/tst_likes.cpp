// The liked songs at the scale a large library reaches: the set kept in step
// by toggles, checked against the plain definition, and 100,000 stored likes
// arriving in a player state while the user toggles likes.
#include "settings/IniPreferenceStore.h"
#include "settings/LikeSet.h"
#include "state/PlayerScreenState.h"
#include "models/SongListModel.h"
#include "support/FakeEngine.h"

#include <QAbstractItemModelTester>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Each file name becomes one song. The helpers and tests read names back through
// songs.at(i).file() instead of relying on how a Catalogue lays them out.
Catalogue catalogueOf(const QStringList& files)
{
    return Catalogue(Deployment{files, QStringLiteral("https://songs.test/songs/"), {}});
}

// The running number keeps every name distinct while artists repeat every 37 files: 1 gives
// "Artist 1 - Song 1.mp3" and 38 gives "Artist 1 - Song 38.mp3".
QStringList numberedFiles(int count)
{
    QStringList files;
    for (int i = 0; i < count; ++i)
        files.append(QStringLiteral("Artist %1 - Song %2.mp3").arg(i % 37).arg(i));
    return files;
}

// The liked songs by their definition: every song whose file is liked, in
// catalogue order.
QList<int> likedSongsOf(const QStringList& liked, const Catalogue& songs)
{
    // A set keeps this one pass over the catalogue; searching the list for each of 100,000 songs
    // would take billions of comparisons. It also makes repeats and the order of the likes
    // irrelevant, and a file no song has never turns up.
    const QSet<QString> set(liked.cbegin(), liked.cend());
    QList<int> found;
    for (int i = 0; i < songs.size(); ++i) {
        if (set.contains(songs.at(i).file()))
            found.append(i);
    }
    return found;
}

} // namespace

// Qt Test runs each private slot as a test of its own; the slot ending in _data supplies the rows
// for the one it is named after.
class TestLikes : public QObject
{
    Q_OBJECT

private slots:
    void aStoredListIsReadAsASet_data()
    {
        QTest::addColumn<QStringList>("catalogue");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QList<int>>("songs");
        const QStringList abc{QStringLiteral("a.mp3"), QStringLiteral("b.mp3"),
                              QStringLiteral("c.mp3")};
        QTest::newRow("none") << abc << QStringList() << QStringList() << QList<int>();
        QTest::newRow("liked out of order") << abc << QStringList{abc[2], abc[0]}
                                            << QStringList{abc[2], abc[0]} << QList<int>{0, 2};
        QTest::newRow("a repeat counts at its first place")
            << abc << QStringList{abc[1], abc[2], abc[1], abc[2]} << QStringList{abc[1], abc[2]}
            << QList<int>{1, 2};
        QTest::newRow("a file no song has is kept, not listed")
            << abc << QStringList{QStringLiteral("gone.mp3"), abc[0]}
            << QStringList{QStringLiteral("gone.mp3"), abc[0]} << QList<int>{0};
        QTest::newRow("names that differ only in case")
            << QStringList{QStringLiteral("A.mp3"), QStringLiteral("a.mp3")}
            << QStringList{QStringLiteral("a.mp3")} << QStringList{QStringLiteral("a.mp3")}
            << QList<int>{1};
    }

    void aStoredListIsReadAsASet()
    {
        QFETCH(QStringList, catalogue);
        QFETCH(QStringList, stored);
        QFETCH(QStringList, files);
        QFETCH(QList<int>, songs);
        const LikeSet likes(stored, catalogueOf(catalogue));
        // files() keeps the stored order and songs() the catalogue's: c then a is stored, yet the
        // songs are 0 and 2.
        QCOMPARE(likes.files(), files);
        QCOMPARE(likes.songs(), songs);
        for (const QString& file : catalogue)
            QCOMPARE(likes.contains(file), files.contains(file));
    }

    void togglesKeepTheThreeViewsInStep()
    {
        // Random toggles, a fifth of them of files no song has, against a
        // plain list toggled the same way.
        const Catalogue songs = catalogueOf(numberedFiles(300));
        // The fixed seed gives the same toggles on every run, so a failure can be repeated.
        QRandomGenerator random(18);
        QStringList stored;
        for (int i = 0; i < 120; ++i)
            stored.append(songs.at(random.bounded(300)).file());
        LikeSet likes(stored, songs);
        // Taken from the set, not from stored: 120 random picks out of 300 can repeat, and
        // removeOne would leave the second copy of a repeat behind.
        QStringList expected = likes.files();
        for (int step = 0; step < 3000; ++step) {
            // Picks 300 to 374 are the 75 names outside the catalogue. With 3000 steps over 375
            // names, a name is toggled about eight times, so likes both come and go.
            const int pick = random.bounded(375);
            const QString file =
                pick < 300 ? songs.at(pick).file() : QStringLiteral("Elsewhere %1.mp3").arg(pick);
            const bool wasLiked = expected.contains(file);
            if (wasLiked)
                expected.removeOne(file);
            else
                expected.append(file);
            // The result tells whether a song has the file, not whether it is now liked: pick 310
            // returns false, yet the next check expects its like to have flipped.
            QCOMPARE(likes.toggle(file, songs), pick < 300);
            QCOMPARE(likes.contains(file), !wasLiked);
            QCOMPARE(likes.files(), expected);
            QCOMPARE(likes.songs(), likedSongsOf(expected, songs));
        }
    }

    void aHundredThousandStoredLikesArriveWithTheEarlyOnes()
    {
        constexpr int kSongs = 100'000;
        const QStringList files = numberedFiles(kSongs);
        const Catalogue songs = catalogueOf(files);
        // Every other song liked, backwards, one twice, and one no song has.
        QStringList stored;
        // Runs from 99,998 down to 0, which makes 50,000 likes with file 0 last; the insert below
        // puts its other copy at place 500.
        for (int i = kSongs - 2; i >= 0; i -= 2)
            stored.append(files.at(i));
        stored.insert(500, files.at(0));
        stored.append(QStringLiteral("Gone.mp3"));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("preferences.ini"));
        QVERIFY(IniPreferenceStore::write(path, Preferences{stored, 0.3, 6}));

        IniPreferenceStore store(path);
        // The state holds a plain pointer to the store, so the store is declared first and
        // destroyed last.
        PlayerScreenState state(songs, std::make_unique<FakeEngine>(), &store);
        SongListModel liked;
        // Attached while the model is still empty, so that the arrival of the stored likes is
        // checked too.
        QAbstractItemModelTester tester(&liked,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        liked.setSource(SongListModel::Liked);
        liked.setScreenState(&state);
        state.initState();
        // Before they arrive: like a new song, like a stored one, and unlike
        // a stored one (liked and unliked here).
        state.toggleLike(files.at(1));
        // Already in the file, so this like must merge with the stored one and not switch it off.
        state.toggleLike(files.at(4));
        state.toggleLike(files.at(2));
        state.toggleLike(files.at(2));
        // The wait runs the event loop; a volume of 0.3 shows that the stored settings are in.
        QTRY_COMPARE_WITH_TIMEOUT(state.volume(), 0.3, 30000);

        QStringList expected = stored;
        // The later copy goes and the one at place 500 stays. File 4 needs no edit, as it keeps
        // its stored place.
        expected.removeAt(expected.lastIndexOf(files.at(0)));
        expected.removeOne(files.at(2));
        expected.append(files.at(1));
        QCOMPARE(state.liked(), expected);
        QCOMPARE(state.likedSongs(), likedSongsOf(expected, songs));
        // 50,000 even songs, less file 2, plus file 1; "Gone.mp3" has no row.
        QCOMPARE(liked.rowCount(), kSongs / 2);
        QCOMPARE(state.bass(), 6);

        // After: toggles land in the list the liked view shows.
        state.toggleLike(files.at(1));
        state.toggleLike(files.at(kSongs - 1));
        expected.removeOne(files.at(1));
        expected.append(files.at(kSongs - 1));
        QCOMPARE(state.likedSongs(), likedSongsOf(expected, songs));
        QCOMPARE(liked.rowCount(), kSongs / 2);
        // Without this the read could find the file as it was before the last save.
        store.waitForSaves();
        const std::optional<Preferences> saved = IniPreferenceStore::read(path);
        QVERIFY(saved);
        // Compares the whole list in order, so "Gone.mp3" must have survived the save.
        QCOMPARE(saved->liked, expected);
    }
};

QTEST_GUILESS_MAIN(TestLikes)
#include "tst_likes.moc"
