// The saved settings on their own: what is in force before, while and after
// the stored ones arrive, and what reaches the store when.
#include "settings/IniPreferenceStore.h"
#include "state/UserSettings.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// A store that answers when the test says so, and keeps every save.
class HeldStore : public PreferenceStore
{
public:
    // Keeps the callback instead of calling it, which leaves the test free to make changes while
    // the load is pending. A second load would replace the first callback.
    void load(Loaded loaded) override
    {
        ++loads;
        m_loaded = std::move(loaded);
    }
    void save(const Preferences& preferences) override { saves.append(preferences); }

    // Needs a load first, since that supplies the callback. An empty optional stands for a store
    // that could not be read.
    void answer(std::optional<Preferences> stored) { m_loaded(std::move(stored)); }

    int loads = 0;
    // In the order they were made, so last() is what a real store would end up holding.
    QList<Preferences> saves;

private:
    Loaded m_loaded;
};

// The order matters: filesOf turns a letter into an index here, and the song numbers of the
// catalogue follow it too.
const QStringList kFiles = {QStringLiteral("A - One.mp3"), QStringLiteral("B - Two.mp3"),
                            QStringLiteral("C - Three.mp3"), QStringLiteral("D - Four.mp3")};

Catalogue catalogue()
{
    return Catalogue(Deployment{kFiles, QStringLiteral("https://songs.test/songs/"), {}});
}

// Settings over a held store, loading: what arrives is put in force at once.
struct Loading
{
    Loading()
    {
        // The callback captures this, so a Loading must stay where it was built until the answer
        // has arrived.
        settings.load([this](UserSettings::Stored values) {
            ++arrivals;
            settings.take(std::move(values));
        });
    }

    // Members are built in this order and destroyed in reverse, so the catalogue and the store
    // exist before the settings that are given them and outlast them.
    const Catalogue songs = catalogue();
    HeldStore store;
    UserSettings settings{songs, &store};
    int arrivals = 0;
};

// Letters name songs: "a" is kFiles[0]; "x" a file no song has.
QStringList filesOf(const QString& letters)
{
    QStringList files;
    for (const QChar letter : letters) {
        // Besides x, only a to d are valid, as a later letter would index past kFiles. Repeats are
        // kept, so "bb" yields the same file twice, which the tests use as two toggles.
        files.append(letter == QLatin1Char('x') ? QStringLiteral("Gone.mp3")
                                                : kFiles.at(letter.unicode() - 'a'));
    }
    return files;
}

} // namespace

// Most cases use a HeldStore to place changes before or after the stored values arrive, then
// compare what is in force with what was saved. The last two run without a store and with a real
// file.
class TestUserSettings : public QObject
{
    Q_OBJECT

private slots:
    // Likes toggled before the stored ones arrive keep their last change.
    void earlyLikesMergeWithTheStoredOnes_data()
    {
        // All three are letters for filesOf. The early ones are toggles in order, so a letter
        // given twice is a like and then an unlike.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("early");
        QTest::addColumn<QString>("merged");
        const auto row = [](const char* name, const char* stored, const char* early,
                            const char* merged) {
            QTest::newRow(name) << QString::fromLatin1(stored) << QString::fromLatin1(early)
                                << QString::fromLatin1(merged);
        };
        row("nothing early", "ab", "", "ab");
        row("nothing stored", "", "ca", "ca");
        row("a new song, last", "ab", "d", "abd");
        // A first early toggle means like, even if the song turns out to be stored already.
        // Flipping the stored state on arrival would wrongly remove c.
        row("a stored song: its stored place", "bc", "c", "bc");
        // The early toggles end in an unlike, and that removes the stored b although it was not
        // known when they were made.
        row("a stored song liked and unliked: dropped", "abc", "bb", "ac");
        // The result equals the stored list, yet one save is still expected because changes were
        // made.
        row("a new song liked and unliked", "a", "dd", "a");
        row("a new song liked, unliked, liked", "a", "ddd", "ad");
        row("several, in the order liked", "b", "dca", "bdca");
        row("a file no song has is kept", "xa", "b", "xab");
        row("a file no song has, unliked", "xa", "xx", "a");
        row("everything early", "abcd", "aabbccdd", "");
    }

    void earlyLikesMergeWithTheStoredOnes()
    {
        QFETCH(QString, stored);
        QFETCH(QString, early);
        QFETCH(QString, merged);
        Loading f;
        for (const QString& file : filesOf(early))
            f.settings.toggleLike(file);
        // Nothing is saved before they arrive: it would overwrite them.
        QCOMPARE(f.store.saves.size(), 0);

        // The volume 0.4 and bass 2 differ from the 0.8 and 0 in force at the start, so the checks
        // below fail if the stored values are not applied.
        f.store.answer(Preferences{filesOf(stored), 0.4, 2});
        // Runs the event loop while waiting, so the arrival need not happen inside answer.
        QTRY_COMPARE_WITH_TIMEOUT(f.arrivals, 1, 10000);
        QCOMPARE(f.settings.likes().files(), filesOf(merged));
        QCOMPARE(f.settings.volume(), 0.4);
        QCOMPARE(f.settings.bass(), 2);
        // The changes asked to be saved meanwhile are saved once, merged.
        QCOMPARE(f.store.saves.size(), early.isEmpty() ? 0 : 1);
        // Without early changes there is no save, and last() must not be called on an empty list.
        if (!early.isEmpty())
            QCOMPARE(f.store.saves.last().liked, filesOf(merged));
        QCOMPARE(f.store.loads, 1);
    }

    // A volume or bass level set before the stored ones arrive is the
    // listener's last word: it stays in force and is what gets saved.
    void anEarlyVolumeOrBassOutlivesTheStoredOne_data()
    {
        QTest::addColumn<bool>("volumeEarly");
        QTest::addColumn<bool>("bassEarly");
        QTest::newRow("volume") << true << false;
        QTest::newRow("bass") << false << true;
        QTest::newRow("both") << true << true;
    }

    void anEarlyVolumeOrBassOutlivesTheStoredOne()
    {
        QFETCH(bool, volumeEarly);
        QFETCH(bool, bassEarly);
        Loading f;
        if (volumeEarly)
            f.settings.setVolume(0.5);
        if (bassEarly)
            f.settings.setBass(7);
        f.store.answer(Preferences{filesOf(QStringLiteral("b")), 0.4, 2});
        QTRY_COMPARE_WITH_TIMEOUT(f.arrivals, 1, 10000);
        // The two are settled separately: with only the volume set early, 0.5 is joined by the
        // stored bass of 2.
        const double volume = volumeEarly ? 0.5 : 0.4;
        const int bass = bassEarly ? 7 : 2;
        QCOMPARE(f.settings.volume(), volume);
        QCOMPARE(f.settings.bass(), bass);
        QCOMPARE(f.settings.likes().files(), filesOf(QStringLiteral("b")));
        // One save is expected even when both were set early.
        QCOMPARE(f.store.saves.size(), 1);
        QCOMPARE(f.store.saves.last().volume, volume);
        QCOMPARE(f.store.saves.last().bass, bass);
    }

    // What is in force when the store cannot be read stays, early likes too.
    void anUnreadableStoreKeepsWhatIsInForce()
    {
        Loading f;
        f.settings.toggleLike(kFiles[2]);
        f.settings.setVolume(0.3);
        f.settings.setBass(4);
        QCOMPARE(f.store.saves.size(), 0);
        f.store.answer(std::nullopt);
        // Checked without waiting: the empty answer has to be passed on before answer returns.
        QCOMPARE(f.arrivals, 1);
        QCOMPARE(f.settings.likes().files(), QStringList{kFiles[2]});
        QCOMPARE(f.settings.volume(), 0.3);
        QCOMPARE(f.settings.bass(), 4);
        // Three early changes end in a single save holding all of them.
        QCOMPARE(f.store.saves.size(), 1);
        QCOMPARE(f.store.saves.last().liked, QStringList{kFiles[2]});
        QCOMPARE(f.store.saves.last().volume, 0.3);
        QCOMPARE(f.store.saves.last().bass, 4);
    }

    // Once in, every change is saved at once, unchanged values too.
    void changesAreClampedAndSaved_data()
    {
        // One double column serves both settings, and a bass value is cast to int before use.
        QTest::addColumn<QString>("change");
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<double>("volume");
        QTest::addColumn<int>("bass");
        QTest::newRow("volume") << "volume" << 0.55 << true << 0.55 << 0;
        QTest::newRow("the same volume") << "volume" << 0.8 << false << 0.8 << 0;
        QTest::newRow("volume above 1") << "volume" << 1.04 << true << 1.0 << 0;
        QTest::newRow("volume below 0") << "volume" << -0.01 << true << 0.0 << 0;
        QTest::newRow("bass") << "bass" << 7.0 << true << 0.8 << 7;
        QTest::newRow("the same bass") << "bass" << 0.0 << false << 0.8 << 0;
        QTest::newRow("bass above 10") << "bass" << 11.0 << true << 0.8 << 10;
        // The change is judged after clamping: -1 becomes 0, which is already in force, so nothing
        // changed. By contrast, 11 becomes 10 and counts.
        QTest::newRow("bass below 0") << "bass" << -1.0 << false << 0.8 << 0;
    }

    void changesAreClampedAndSaved()
    {
        QFETCH(QString, change);
        QFETCH(double, value);
        QFETCH(bool, changed);
        QFETCH(double, volume);
        QFETCH(int, bass);
        Loading f;
        // Leaves the starting volume 0.8 and bass 0 in force, which the rows build on, and ends
        // the time in which saves are held back.
        f.store.answer(std::nullopt);
        QCOMPARE(f.store.saves.size(), 0);
        const bool moved = change == QLatin1String("volume") ? f.settings.setVolume(value)
                                                             : f.settings.setBass(int(value));
        QCOMPARE(moved, changed);
        QCOMPARE(f.settings.volume(), volume);
        QCOMPARE(f.settings.bass(), bass);
        // Holds for the rows with changed false as well.
        QCOMPARE(f.store.saves.size(), 1);
        QCOMPARE(f.store.saves.last().volume, volume);
        QCOMPARE(f.store.saves.last().bass, bass);
    }

    void withoutAStoreNothingIsLoadedOrSaved()
    {
        const Catalogue songs = catalogue();
        UserSettings settings(songs, nullptr);
        bool arrived = false;
        settings.load([&](UserSettings::Stored) { arrived = true; });
        QVERIFY(settings.toggleLike(kFiles[1]));
        // The answer is false for a file no song has, although the like itself is kept, as the
        // next check shows.
        QVERIFY(!settings.toggleLike(QStringLiteral("Gone.mp3")));
        // The extra parentheses keep the macro from splitting its arguments at the comma inside
        // the braces.
        QCOMPARE(settings.likes().files(), (QStringList{kFiles[1], QStringLiteral("Gone.mp3")}));
        // Only the file with a song appears here, by its index in kFiles.
        QCOMPARE(settings.likes().songs(), QList<int>{1});
        QVERIFY(!arrived);
    }

    // A real preference file: what is saved is read back by the next run.
    void aFileHoldsTheLastChanges()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("preferences.ini"));
        QVERIFY(
            IniPreferenceStore::write(path, Preferences{filesOf(QStringLiteral("ca")), 0.6, 3}));
        const Catalogue songs = catalogue();
        {
            // Declared before the settings, so it is still there when they are destroyed.
            IniPreferenceStore store(path);
            UserSettings settings(songs, &store);
            bool arrived = false;
            settings.load([&](UserSettings::Stored values) {
                settings.take(std::move(values));
                // Set after take, so the wait below ends only once the stored values are in force.
                arrived = true;
            });
            settings.toggleLike(kFiles[1]); // before the file is read
            QTRY_VERIFY_WITH_TIMEOUT(arrived, 10000);
            // The stored "ca" and the early b make "cab", so this toggle unlikes c and leaves
            // "ab". Toggling before the arrival would have meant a like instead.
            settings.toggleLike(kFiles[2]);
            settings.setVolume(0.25);
            settings.setBass(9);
            // The file is read again below, so the saves must have finished by then.
            store.waitForSaves();
        }
        const std::optional<Preferences> stored = IniPreferenceStore::read(path);
        // Stops the test here if the file cannot be read, before the optional is dereferenced.
        QVERIFY(stored);
        QCOMPARE(stored->liked, filesOf(QStringLiteral("ab")));
        QCOMPARE(stored->volume, 0.25);
        QCOMPARE(stored->bass, 9);
    }
};

// A core application without a GUI is enough, but it is needed: the timed waits above rely on its
// event loop.
QTEST_GUILESS_MAIN(TestUserSettings)
#include "tst_usersettings.moc"
