// The player state against a recording engine and a real preference file.
#include "models/SongListModel.h"
#include "settings/IniPreferenceStore.h"
#include "state/PlayerScreenState.h"
#include "support/FakeEngine.h"

#include <QAbstractItemModelTester>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QString kBase = QStringLiteral("https://songs.test/songs/");

Deployment deployment(QStringList files)
{
    return Deployment{std::move(files), kBase, {}};
}

// Five songs in catalogue order; "C" is liked first in the ordering tests.
const QStringList kFiles = {
    QStringLiteral("Alpha - First.mp3"),        QStringLiteral("Beta - Second.mp3"),
    QStringLiteral("Gamma - Third (Live).mp3"), QStringLiteral("Solo Track.mp3"),
    QStringLiteral("alpha - Fifth Song.mp3"),
};

// The text the engine records for an open. The URL is looked up in a catalogue made from kFiles,
// so the result fits only a Fixture that uses those files.
QString openCall(int index, bool play)
{
    return QStringLiteral("open %1 play=%2")
        .arg(Catalogue(deployment(kFiles)).at(index).url())
        .arg(play);
}

// A state over a fresh engine and a preference file in a temporary folder.
struct Fixture
{
    // Without a path the preference file lies in the fixture's own new folder, so there is nothing
    // stored yet. A path from the test lets two fixtures share one file, which is how a restart is
    // played through.
    explicit Fixture(const QString& prefsPath = {}, const QStringList& files = kFiles)
        : songs(deployment(files)),
          store(prefsPath.isEmpty() ? dir.filePath(QStringLiteral("prefs.ini")) : prefsPath)
    {
        // The plain pointer is taken before the move, since fake is empty afterwards and the state
        // owns the engine. It must not be used after dispose(), which releases the player.
        auto fake = std::make_unique<FakeEngine>();
        engine = fake.get();
        state = std::make_unique<PlayerScreenState>(songs, std::move(fake), &store);
    }

    // Starts the state and lets the stored preferences arrive.
    void start()
    {
        state->initState();
        settle();
    }

    // Waits until the stored preferences have arrived, which applies the
    // volume a second time (the first is at start; so before any clearCalls),
    // and until every save asked for is on disk.
    void settle()
    {
        // qWaitFor runs the event loop while it waits, which is what lets the loaded preferences
        // be delivered. The recorded volume calls serve as the sign of that: one from initState,
        // one from the loaded values. Clearing the calls between the two would leave one to count,
        // and the wait would run out.
        QVERIFY(QTest::qWaitFor([this] {
            return engine->calls.filter(QRegularExpression(u"^volume "_s)).size() >= 2;
        }));
        store.waitForSaves();
        // Runs after the wait for saves, so that events posted up to then are handled before the
        // test goes on.
        QCoreApplication::processEvents();
    }

    // Empties the calls but not nexts; a test that counts announcements from a certain point
    // clears that list itself.
    void clearCalls() { engine->calls.clear(); }

    // The order of the members matters. The folder is made before the store that puts its file
    // there, and the state comes last because it is given the songs and the store. Destruction
    // runs the other way, so the state goes first and the folder last.
    QTemporaryDir dir;
    Catalogue songs;
    IniPreferenceStore store;
    FakeEngine* engine = nullptr;
    std::unique_ptr<PlayerScreenState> state;
};

} // namespace

class TestPlayerState : public QObject
{
    Q_OBJECT

private slots:
    void startsWithTheFirstSongPausedAtVolume80()
    {
        Fixture f;
        // initState instead of start(), because start() also waits for the stored preferences and
        // would mix their calls with the first ones.
        f.state->initState();
        // Volume comes before the open, and the song is opened without playing.
        QCOMPARE(f.engine->calls, (QStringList{QStringLiteral("volume 80"), openCall(0, false)}));
        QCOMPARE(f.state->index(), 0);
        QVERIFY(!f.state->playing());
        QCOMPARE(f.state->timeText(), QStringLiteral("0:00 / 0:00"));
        // An order over all five songs is drawn at start, although shuffle is still off.
        QCOMPARE(f.state->shuffleOrder().size(), kFiles.size());

        // The bass filter follows the open; the empty store then answers
        // with the defaults, applied once more.
        f.engine->finishOpen();
        QCOMPARE(f.engine->calls.last(), QStringLiteral("bass 0"));
        f.settle();
        // mid(3) skips the first volume, the open and the first bass call; what is left comes from
        // the stored preferences.
        QCOMPARE(f.engine->calls.mid(3),
                 (QStringList{QStringLiteral("volume 80"), QStringLiteral("bass 0")}));
        QCOMPARE(f.state->liked(), QStringList());
    }

    // Reports come many times a second; the label hears only of new text.
    void timeLabelIsToldOnlyOfNewText_data()
    {
        QTest::addColumn<qint64>("fromPosition");
        QTest::addColumn<qint64>("fromDuration");
        QTest::addColumn<qint64>("toPosition");
        QTest::addColumn<qint64>("toDuration");
        QTest::addColumn<bool>("told");
        // Times are in microseconds. 65.1 s and 65.9 s both read 1:05, so the fraction is cut off
        // and not rounded.
        QTest::newRow("within one second")
            << 65'100'000LL << 180'000'000LL << 65'900'000LL << 180'000'000LL << false;
        QTest::newRow("into the next second")
            << 65'900'000LL << 180'000'000LL << 66'000'000LL << 180'000'000LL << true;
        QTest::newRow("into the next minute")
            << 59'999'999LL << 180'000'000LL << 60'000'000LL << 180'000'000LL << true;
        // Just 0.4 s apart, yet the text goes from 1:06 to 1:05: what counts is crossing a whole
        // second, in either direction, not the distance.
        QTest::newRow("back a second")
            << 66'200'000LL << 180'000'000LL << 65'800'000LL << 180'000'000LL << true;
        QTest::newRow("length within its second")
            << 10'000'000LL << 180'200'000LL << 10'000'000LL << 180'700'000LL << false;
        // The position stands still here; the length alone changes the text, from 3:00 to 3:01.
        QTest::newRow("length a second longer")
            << 10'000'000LL << 180'700'000LL << 10'000'000LL << 181'000'000LL << true;
        // -0.4 s and 0.3 s both read 0:00. Cutting toward zero gives 0 for each, where rounding
        // down would make the first one -1.
        QTest::newRow("a hair either side of zero")
            << -400'000LL << 180'000'000LL << 300'000LL << 180'000'000LL << false;
    }

    void timeLabelIsToldOnlyOfNewText()
    {
        QFETCH(qint64, fromPosition);
        QFETCH(qint64, fromDuration);
        QFETCH(qint64, toPosition);
        QFETCH(qint64, toDuration);
        QFETCH(bool, told);
        Fixture f;
        f.start();
        f.engine->reportPlaying(true);
        f.engine->reportDuration(fromDuration);
        f.engine->reportPosition(fromPosition);
        const QString before = f.state->timeText();
        // The spy starts after the first reports, so it counts only what the second pair brings.
        QSignalSpy label(f.state.get(), &PlayerScreenState::timeTextChanged);
        // Both values are reported again, but in each row at most one of them crosses a second,
        // which is why one notice is the most to expect.
        f.engine->reportDuration(toDuration);
        f.engine->reportPosition(toPosition);
        QCOMPARE(label.count(), told ? 1 : 0);
        QCOMPARE(f.state->timeText() != before, told);
    }

    void reportsMoveTheFields()
    {
        Fixture f;
        f.start();
        f.engine->reportPlaying(true);
        f.engine->reportDuration(180'000'000);
        f.engine->reportPosition(65'000'000);
        QVERIFY(f.state->playing());
        QCOMPARE(f.state->timeText(), QStringLiteral("1:05 / 3:00"));
        // The slider's value is the position as a share of the length: 65 s of 180 s, about 0.36.
        QCOMPARE(f.state->seekValue(), 65.0 / 180);

        // Held slider: reports are dropped, not held back.
        f.state->beginSeekDrag();
        // Half of 180 s is 90'000'000. The drag moves the position itself, so the label follows
        // the finger and reads 1:30.
        f.state->moveSeekDrag(0.5);
        QCOMPARE(f.state->position(), 90'000'000);
        QCOMPARE(f.state->seekValue(), 0.5);
        QCOMPARE(f.state->timeText(), QStringLiteral("1:30 / 3:00"));
        f.engine->reportPosition(66'000'000);
        QCOMPARE(f.state->position(), 90'000'000);
        f.clearCalls();
        // The release decides, not the last drag: 0.25 of 180'000'000 is 45'000'000, although the
        // slider was last moved to 0.5.
        f.state->endSeekDrag(0.25);
        QCOMPARE(f.engine->calls, QStringList{QStringLiteral("seek 45000000")});
        QCOMPARE(f.state->position(), 90'000'000); // until the engine answers
        // With the drag over, reports count again. The engine lands at 45.1 s instead of the 45.0
        // s asked for, and its answer is taken as it is.
        f.engine->reportPosition(45'100'000);
        QCOMPARE(f.state->position(), 45'100'000);
    }

    // While the engine waits for the network the listener still asked to
    // play (the button pauses), yet nothing sounds (the bars rest); a song
    // stopped short never moves the current song.
    void waitingIsPlayingWithoutSound_data()
    {
        // sounding is true when playing is true and waiting is false. The button column is the
        // call that the next toggle sends, and it follows playing alone: a waiting song gets
        // "pause", not a second "play".
        QTest::addColumn<bool>("playing");
        QTest::addColumn<bool>("waiting");
        QTest::addColumn<bool>("sounding");
        QTest::addColumn<QString>("button");
        QTest::newRow("sounding") << true << false << true << QStringLiteral("pause");
        QTest::newRow("waiting for the network")
            << true << true << false << QStringLiteral("pause");
        QTest::newRow("paused") << false << false << false << QStringLiteral("play");
    }

    void waitingIsPlayingWithoutSound()
    {
        QFETCH(bool, playing);
        QFETCH(bool, waiting);
        QFETCH(bool, sounding);
        QFETCH(QString, button);
        Fixture f;
        f.start();
        // A song other than the first, so that a fall back to song 0 would be noticed.
        f.state->loadTrack(2);
        f.engine->reportPlaying(true);
        f.engine->reportPosition(65'000'000);
        // Created while the song is sounding, so the spy counts departures from that state.
        QSignalSpy soundingChanges(f.state.get(), &PlayerScreenState::soundingChanged);
        f.engine->reportWaiting(waiting);
        f.engine->reportPlaying(playing);
        // A cut must not be taken for the end of the song: index and position are expected to keep
        // their values below.
        emit f.engine->interrupted(AudioEngine::Interruption::Cut);
        QCOMPARE(f.state->playing(), playing);
        QCOMPARE(f.state->waiting(), waiting);
        QCOMPARE(f.state->sounding(), sounding);
        // Each silent row changes just one of the two reports, waiting or playing, so
        // soundingChanged comes once. The sounding row repeats what was already so and brings no
        // notice.
        QCOMPARE(soundingChanges.count(), sounding ? 0 : 1);
        QCOMPARE(f.state->index(), 2);
        QCOMPARE(f.state->position(), 65'000'000);
        f.clearCalls();
        f.state->togglePlay();
        QCOMPARE(f.engine->calls, QStringList{button});
    }

    void completionFollowsTheRepeatMode_data()
    {
        // cycles is the number of cycleRepeat calls from "off": one gives "all", two give "one".
        QTest::addColumn<int>("cycles");
        QTest::addColumn<int>("from");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<int>("index");
        QTest::newRow("all: the next song") << 1 << 2 << QStringList{openCall(3, true)} << 3;
        // Repeat one reuses the song that is already open: it seeks to 0, then plays, with no new
        // open. Song 4 is the last, so an ordinary completion would have gone on to song 0.
        QTest::newRow("one restarts")
            << 2 << 4 << QStringList{QStringLiteral("seek 0"), QStringLiteral("play")} << 4;
    }

    void completionFollowsTheRepeatMode()
    {
        QFETCH(int, cycles);
        QFETCH(int, from);
        QFETCH(QStringList, calls);
        QFETCH(int, index);
        Fixture f;
        f.start();
        for (int i = 0; i < cycles; ++i)
            f.state->cycleRepeat();
        f.state->loadTrack(from);
        // Cleared after loadTrack, whose own open call would otherwise be counted as an answer to
        // the completion.
        f.clearCalls();
        f.engine->reportCompleted(true);
        QCOMPARE(f.engine->calls, calls);
        QCOMPARE(f.state->index(), index);
        // A reported false changes nothing.
        f.clearCalls();
        f.engine->reportCompleted(false);
        QCOMPARE(f.engine->calls, QStringList());
    }

    // The engine is told, whenever the answer changes, which song the
    // completion rule would start, so that it can join it with no silence.
    // Steps: "load N" (N a place in the playing order), "shuffle", "repeat",
    // "set off", "set all", "set one".
    void announcedNextFollowsTheCompletionRule_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("nextPlace");     // place in the playing order
        QTest::addColumn<int>("announcements"); // -1: depends on the drawn order
        // The text is split at commas and the pieces are compared as they stand, so a step list
        // must have no blanks after its commas.
        const auto steps = [](const char* text) {
            return QString::fromLatin1(text).split(QLatin1Char(','));
        };
        // At start song 0 is loaded and song 1 announced: one announcement.
        QTest::newRow("start") << QStringList() << 1 << 1;
        // The answer goes from song 1 to song 3, which adds one announcement to the one made at
        // start.
        QTest::newRow("a click") << steps("load 2") << 3 << 2;
        // After the last song the answer is song 0 even with repeat off, so switching to "all"
        // brings nothing new. The two announcements are those of the start and the load.
        QTest::newRow("repeat all: same answer, not told again")
            << steps("load 4,repeat") << 0 << 2;
        // Start and load make two. The first repeat, "all", keeps the answer at 4, and the second,
        // "one", turns it into song 3 itself: three in all.
        QTest::newRow("repeat one: the song itself") << steps("load 3,repeat,repeat") << 3 << 3;
        QTest::newRow("repeat back to off") << steps("load 3,repeat,repeat,repeat") << 4 << 4;
        QTest::newRow("set one: told once") << steps("load 3,set one") << 3 << 3;
        QTest::newRow("set the same mode: not told again")
            << steps("load 3,set one,set one") << 3 << 3;
        // The answers run 1, 4, 3 and 4 again. Going back to an earlier answer is still a change,
        // so it is told.
        QTest::newRow("set one straight back to off") << steps("load 3,set one,set off") << 4 << 4;
        QTest::newRow("set all from one") << steps("load 3,set one,set all") << 4 << 4;
        // Places count along the drawn order, so place 2 is followed by place 3 whichever songs
        // lie there. Whether switching shuffle on changes the announced song depends on the draw,
        // so the number of announcements cannot be fixed.
        QTest::newRow("shuffle on") << steps("shuffle,load 2") << 3 << -1;
        QTest::newRow("shuffle and repeat one") << steps("shuffle,load 1,repeat,repeat") << 1 << -1;
    }

    void announcedNextFollowsTheCompletionRule()
    {
        QFETCH(QStringList, steps);
        QFETCH(int, nextPlace);
        QFETCH(int, announcements);
        Fixture f;
        f.start();
        // Steps run in the order written, and text that matches none of the named steps ends up in
        // the last branch as "repeat". A new kind of step therefore needs a branch of its own
        // before it.
        for (const QString& step : std::as_const(steps)) {
            if (step.startsWith(QLatin1String("load ")))
                f.state->loadTrack(f.state->shuffle()
                                       ? f.state->shuffleOrder().at(step.mid(5).toInt())
                                       : step.mid(5).toInt());
            else if (step == QLatin1String("shuffle"))
                f.state->toggleShuffle();
            else if (step == QLatin1String("set off"))
                f.state->setRepeat(RepeatMode::Off);
            else if (step == QLatin1String("set all"))
                f.state->setRepeat(RepeatMode::All);
            else if (step == QLatin1String("set one"))
                f.state->setRepeat(RepeatMode::One);
            else
                f.state->cycleRepeat();
        }
        // Worked out after the steps, because the order to look in is the one in force at the end.
        const int next = f.state->shuffle() ? f.state->shuffleOrder().at(nextPlace) : nextPlace;
        if (announcements >= 0)
            QCOMPARE(f.engine->nexts.size(), announcements);
        QCOMPARE(f.engine->nexts.last(), f.songs.at(next).url());
        // What the engine was told is what the completion rule then starts.
        if (f.state->repeat() != QLatin1String("one")) {
            f.engine->reportCompleted(true);
            QCOMPARE(f.state->index(), next);
        }
    }

    // The media controls name the mode they want: it is reached in one
    // change, and naming the mode in force changes nothing.
    void settingAModeIsOneChange()
    {
        Fixture f;
        f.start();
        QSignalSpy repeatChanges(f.state.get(), &PlayerScreenState::repeatChanged);
        QSignalSpy shuffleChanges(f.state.get(), &PlayerScreenState::shuffleChanged);
        f.state->setRepeat(RepeatMode::One);
        f.state->setRepeat(RepeatMode::One);
        QCOMPARE(f.state->repeat(), QStringLiteral("one"));
        // Cycling from "off" to "one" would pass through "all" and give two notices. A single one
        // shows that the mode is set directly and that naming it again is silent.
        QCOMPARE(repeatChanges.count(), 1);
        f.state->setShuffle(true);
        f.state->setShuffle(true);
        QVERIFY(f.state->shuffle());
        QCOMPARE(shuffleChanges.count(), 1);
        // Shuffle on drew an order; setting it on again keeps that order.
        const QList<int> order = f.state->shuffleOrder();
        // order above is a copy, not a reference; if the state drew anew, a reference would change
        // along with it and the comparison would prove nothing.
        f.state->setShuffle(true);
        QCOMPARE(f.state->shuffleOrder(), order);
    }

    void shuffleRedrawnOrOffIsAnnounced()
    {
        // Eight songs instead of five, which leaves more room for the drawn orders to differ from
        // one another.
        Fixture f(QString(), QStringList{QStringLiteral("1.mp3"), QStringLiteral("2.mp3"),
                                         QStringLiteral("3.mp3"), QStringLiteral("4.mp3"),
                                         QStringLiteral("5.mp3"), QStringLiteral("6.mp3"),
                                         QStringLiteral("7.mp3"), QStringLiteral("8.mp3")});
        f.start();
        // Six toggles turn shuffle on three times and off three times. Song 0 stays the current
        // one, so its place in the order decides the answer.
        for (int i = 0; i < 6; ++i) {
            f.state->toggleShuffle();
            const QList<int>& order = f.state->shuffleOrder();
            // With shuffle on, the next song is the one after song 0 in the order. If song 0 was
            // drawn last, at place 7, (7 + 1) % 8 leads back to place 0. With shuffle off it is
            // song 1.
            const int expected = f.state->shuffle() ? order.at((order.indexOf(0) + 1) % 8) : 1;
            QCOMPARE(f.engine->nexts.last(), f.songs.at(expected).url());
        }
    }

    // A join: the engine already plays the announced song, so nothing is
    // opened, sought or started; the screen moves on and the next is told.
    void aJoinMovesOnWithoutAsking_data()
    {
        QTest::addColumn<bool>("shuffle");
        QTest::addColumn<int>("repeatCycles");
        QTest::newRow("off") << false << 0;
        QTest::newRow("all") << false << 1;
        QTest::newRow("one") << false << 2;
        QTest::newRow("shuffle") << true << 0;
        QTest::newRow("shuffle, one") << true << 2;
    }

    void aJoinMovesOnWithoutAsking()
    {
        QFETCH(bool, shuffle);
        QFETCH(int, repeatCycles);
        Fixture f;
        f.start();
        if (shuffle)
            f.state->toggleShuffle();
        for (int i = 0; i < repeatCycles; ++i)
            f.state->cycleRepeat();
        // The last song of the catalogue, so that without shuffle the rows for "off" and "all"
        // also go through the wrap to song 0.
        f.state->loadTrack(4);
        f.engine->reportPlaying(true);
        f.engine->reportDuration(120'000'000);
        // Length and position are given values here so that their return to 0 after the join is a
        // real change.
        f.engine->reportPosition(119'900'000);
        // Read before the list is emptied: this is the song the state announced, and the index
        // after the join has to agree with it.
        const QString joinedUrl = f.engine->nexts.last();
        f.clearCalls();
        f.engine->nexts.clear();
        QSignalSpy indexMoves(f.state.get(), &PlayerScreenState::indexChanged);

        f.engine->reportJoin();

        QCOMPARE(f.engine->calls, QStringList());
        QCOMPARE(f.songs.at(f.state->index()).url(), joinedUrl);
        // With repeat one the same song starts over, so the index has nothing to announce.
        QCOMPARE(indexMoves.count(), repeatCycles == 2 ? 0 : 1);
        // The old song's 119.9 s of 120 s must be gone at once, before the joined song has
        // reported anything.
        QCOMPARE(f.state->position(), 0);
        QCOMPARE(f.state->duration(), 0);
        QVERIFY(f.state->playing());
        // A join uses up the announcement, so a new one is due even under repeat one, where it
        // names the same song again. Skipping it as "no change" would leave the engine without a
        // song to join next.
        QCOMPARE(f.engine->nexts.size(), 1);
        // Repeat one expects the current song; otherwise it is the next in the order, wrapping
        // after five. Without shuffle the join goes from song 4 to song 0, so song 1 is due.
        const int expected = repeatCycles == 2 ? f.state->index() : [&] {
            if (!shuffle)
                return (f.state->index() + 1) % 5;
            const QList<int>& order = f.state->shuffleOrder();
            return order.at((order.indexOf(f.state->index()) + 1) % 5);
        }();
        QCOMPARE(f.engine->nexts.last(), f.songs.at(expected).url());
        // The joined song's own reports then come as for any song.
        f.engine->reportDuration(90'000'000);
        QCOMPARE(f.state->duration(), 90'000'000);
    }

    void twoQuickTogglesSendTheSameRequestTwice()
    {
        Fixture f;
        f.start();
        f.clearCalls();
        // The toggle goes by what the engine has reported, not by what was last asked of it. With
        // no report between the two calls, both find the song paused and both send "play".
        f.state->togglePlay();
        f.state->togglePlay();
        QCOMPARE(f.engine->calls, (QStringList{QStringLiteral("play"), QStringLiteral("play")}));
        f.engine->reportPlaying(true);
        f.clearCalls();
        // After the report the same toggle, reached here through the Space key, sends "pause".
        f.state->handleKey(Qt::Key_Space, false);
        QCOMPARE(f.engine->calls, QStringList{QStringLiteral("pause")});
    }

    void disposeCancelsReportsBeforeReleasingThePlayer()
    {
        Fixture f;
        f.start();
        // With repeat "one" the end of a song goes straight to the player,
        // with no check that it is still there: only the cancelled
        // subscription keeps the released engine's last reports away.
        f.state->cycleRepeat();
        f.state->cycleRepeat();
        QCOMPARE(f.state->repeat(), QStringLiteral("one"));
        QStringList log;
        // The log is a static pointer to a local list. It is set just before the release and reset
        // right after it, so that no engine released later writes to a list that no longer exists.
        FakeEngine::releasedLog = &log;
        // The spies are made after the repeat mode is set and before dispose(), so they hear just
        // what the release brings.
        QSignalSpy playing(f.state.get(), &PlayerScreenState::playingChanged);
        QSignalSpy index(f.state.get(), &PlayerScreenState::indexChanged);
        f.state->dispose();
        FakeEngine::releasedLog = nullptr;
        QCOMPARE(log, QStringList{QStringLiteral("released")});
        QCOMPARE(playing.count(), 0); // the engine's last reports reached nobody
        QCOMPARE(index.count(), 0);
        QCOMPARE(f.state->index(), 0);
        QCOMPARE(f.state->player(), nullptr);
        f.state->togglePlay(); // harmless once disposed
    }

    void nextAndPreviousFollowTheOrder_data()
    {
        QTest::addColumn<bool>("shuffle");
        // The drawn order is random, so rows give places and the test turns them into songs.
        QTest::addColumn<int>("place"); // place in the order (shuffle) or index
        QTest::addColumn<bool>("forward");
        QTest::addColumn<int>("expectedPlace");
        QTest::newRow("catalogue, next") << false << 1 << true << 2;
        QTest::newRow("shuffle, previous") << true << 3 << false << 2;
    }

    void nextAndPreviousFollowTheOrder()
    {
        QFETCH(bool, shuffle);
        QFETCH(int, place);
        QFETCH(bool, forward);
        QFETCH(int, expectedPlace);
        Fixture f;
        f.start();
        if (shuffle)
            f.state->toggleShuffle();
        // Turns a place into a catalogue index: through the drawn order when shuffle is on,
        // unchanged when it is off. It reads the state at each call, so it must be used after the
        // toggle above.
        const auto at = [&](int p) { return shuffle ? f.state->shuffleOrder().at(p) : p; };
        f.state->loadTrack(at(place));
        f.clearCalls();
        // Going back really leaves the song here, because the position is 0 after the load;
        // further into a song the same call would restart it.
        forward ? f.state->nextTrack() : f.state->prevTrack();
        QCOMPARE(f.state->index(), at(expectedPlace));
        QCOMPARE(f.engine->calls, QStringList{openCall(at(expectedPlace), true)});
    }

    void previousRestartsOrGoesBack_data()
    {
        QTest::addColumn<qint64>("position");
        QTest::addColumn<bool>("restarts");
        // One row lies near the start of the song and one far into it. They show the two outcomes,
        // not the exact limit between them.
        QTest::newRow("1 s") << qint64(1'000'000) << false;
        QTest::newRow("95 s") << qint64(95'000'000) << true;
    }

    void previousRestartsOrGoesBack()
    {
        QFETCH(qint64, position);
        QFETCH(bool, restarts);
        Fixture f;
        f.start();
        f.state->loadTrack(2);
        f.engine->reportPosition(position);
        f.clearCalls();
        f.state->prevTrack();
        // A restart seeks within the open song and leaves the index alone; going back opens the
        // song before it.
        QCOMPARE(f.engine->calls,
                 QStringList{restarts ? QStringLiteral("seek 0") : openCall(1, true)});
        QCOMPARE(f.state->index(), restarts ? 2 : 1);
    }

    void twoQuickPreviousPressesGoBackTwoSongs()
    {
        Fixture f;
        f.start();
        // Song 1 has played for 30 s when song 3 is clicked; the engine has
        // said nothing about song 3 yet when previous is pressed twice.
        f.state->loadTrack(1);
        f.engine->reportDuration(180'000'000);
        f.engine->reportPosition(30'000'000);
        QCOMPARE(f.state->timeText(), QStringLiteral("0:30 / 3:00"));
        f.state->loadTrack(3);
        // The load clears the times itself, without waiting for the engine. If the old song's
        // position stayed and lay past the restart limit, the first press would seek song 3 to 0
        // instead of leaving it.
        QCOMPARE(f.state->position(), 0);
        QCOMPARE(f.state->duration(), 0);
        QCOMPARE(f.state->timeText(), QStringLiteral("0:00 / 0:00"));
        f.clearCalls();
        f.state->prevTrack();
        f.state->prevTrack();
        // From 3 to 2 to 1: the second press starts from the song the first one opened, although
        // the engine has confirmed neither.
        QCOMPARE(f.engine->calls, (QStringList{openCall(2, true), openCall(1, true)}));
        QCOMPARE(f.state->index(), 1);
    }

    // Each shortcut key leads to its operation on the state; a held key's
    // repeats lead nowhere.
    void everyShortcutKeyReachesItsOperation_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<bool>("shuffle");
        QTest::addColumn<QString>("repeat");
        QTest::newRow("space") << int(Qt::Key_Space) << QStringList{QStringLiteral("play")} << false
                               << QStringLiteral("off");
        QTest::newRow("right") << int(Qt::Key_Right) << QStringList{openCall(1, true)} << false
                               << QStringLiteral("off");
        // Song 0 at position 0 has nothing to restart, so Left goes back and wraps to song 4, the
        // last of five.
        QTest::newRow("left") << int(Qt::Key_Left) << QStringList{openCall(4, true)} << false
                              << QStringLiteral("off");
        // The volume starts at 80 and one press moves it by 5.
        QTest::newRow("up") << int(Qt::Key_Up) << QStringList{QStringLiteral("volume 85")} << false
                            << QStringLiteral("off");
        QTest::newRow("down") << int(Qt::Key_Down) << QStringList{QStringLiteral("volume 75")}
                              << false << QStringLiteral("off");
        // S and R change a mode and open, play or seek nothing. A changed next song is recorded in
        // nexts, so calls stays empty.
        QTest::newRow("S") << int(Qt::Key_S) << QStringList() << true << QStringLiteral("off");
        QTest::newRow("R") << int(Qt::Key_R) << QStringList() << false << QStringLiteral("all");
    }

    void everyShortcutKeyReachesItsOperation()
    {
        QFETCH(int, key);
        QFETCH(QStringList, calls);
        QFETCH(bool, shuffle);
        QFETCH(QString, repeat);
        Fixture f;
        f.start();
        f.clearCalls();
        // The repeat is sent first, while the state is untouched; after a real press its effect
        // could not be told from that of the press.
        f.state->handleKey(key, true);
        QCOMPARE(f.engine->calls, QStringList());
        QVERIFY(!f.state->shuffle());
        QCOMPARE(f.state->repeat(), QStringLiteral("off"));
        f.state->handleKey(key, false);
        QCOMPARE(f.engine->calls, calls);
        QCOMPARE(f.state->shuffle(), shuffle);
        QCOMPARE(f.state->repeat(), repeat);
    }

    void bassFollowsEachOpen_data()
    {
        QTest::addColumn<int>("level");
        QTest::newRow("0") << 0;
        QTest::newRow("1") << 1;
        QTest::newRow("10") << 10;
    }

    void bassFollowsEachOpen()
    {
        QFETCH(int, level);
        Fixture f;
        f.start();
        // In the first row the bar picked equals the level in force, which otherwise takes one
        // off; at 0 the level stays 0.
        f.state->pickBassBar(level);
        QCOMPARE(f.state->bass(), level);
        // A song opened later gets the filter again when its open completes.
        f.state->loadTrack(1);
        // Drops the calls made by the pick and by the load, so that what follows comes from the
        // finished open.
        f.clearCalls();
        f.engine->finishOpen();
        QCOMPARE(f.engine->calls, QStringList{QStringLiteral("bass %1").arg(level)});
        f.engine->finishBass(false); // a refused boost is dropped
        f.engine->finishOpen(false); // a failed open applies nothing
        // Still the single bass call: the refused filter is not asked for again, and the failed
        // open adds no call.
        QCOMPARE(f.engine->calls.size(), 1);
    }

    void bassBarsStepTheLevel_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("bar");
        QTest::addColumn<int>("result");
        // A bar sets the level to its own number, unless it is the bar of the current level, which
        // takes one off: from 5, bar 3 gives 3 but bar 5 gives 4.
        QTest::newRow("5, bar 3") << 5 << 3 << 3;
        QTest::newRow("5, bar 5") << 5 << 5 << 4;
        QTest::newRow("5, bar 8") << 5 << 8 << 8;
        // By the same rule the lowest bar switches the bass off, from 1 to 0.
        QTest::newRow("1, bar 1") << 1 << 1 << 0;
        QTest::newRow("10, bar 10") << 10 << 10 << 9;
        // Bar 11 lies beyond the range and is cut to 10.
        QTest::newRow("0, bar 11 clamps") << 0 << 11 << 10;
    }

    void bassBarsStepTheLevel()
    {
        QFETCH(int, level);
        QFETCH(int, bar);
        QFETCH(int, result);
        Fixture f;
        f.start();
        // Level 0 is where a new fixture stands, so there is nothing to pick first.
        if (level > 0)
            f.state->pickBassBar(level);
        f.state->pickBassBar(bar);
        QCOMPARE(f.state->bass(), result);
    }

    void volumeKeysStepAndClamp_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("presses");
        QTest::addColumn<double>("volume");
        QTest::newRow("down x8") << int(Qt::Key_Down) << 8 << 0.8 - 8 * 0.05;
        // Sixteen steps of 0.05 make up the whole 0.8. As 0.05 has no exact double, plain repeated
        // subtraction can end a hair away from 0, and this row asks for 0 itself.
        QTest::newRow("down x16 is exactly 0") << int(Qt::Key_Down) << 16 << 0.0;
        QTest::newRow("down x30") << int(Qt::Key_Down) << 30 << 0.0;
        QTest::newRow("up x4 is exactly 1") << int(Qt::Key_Up) << 4 << 1.0;
        QTest::newRow("up x9") << int(Qt::Key_Up) << 9 << 1.0;
    }

    void volumeKeysStepAndClamp()
    {
        QFETCH(int, key);
        QFETCH(int, presses);
        QFETCH(double, volume);
        Fixture f;
        f.start();
        f.clearCalls();
        for (int i = 0; i < presses; ++i) {
            f.state->handleKey(key, false);
            f.state->handleKey(key, true); // held: the repeats do nothing
        }
        // qFuzzyCompare is relative and does not work against 0, so 1 is added to both sides. The
        // limits are then compared directly, where a remainder such as 1e-17 in place of 0 would
        // fail.
        QVERIFY(qFuzzyCompare(1 + f.state->volume(), 1 + volume));
        if (volume == 0.0 || volume == 1.0)
            QCOMPARE(f.state->volume(), volume);
        // Every press applies the volume, even at a limit.
        QCOMPARE(f.engine->calls.size(), presses);
        // arg writes a double with six significant digits, so the rounding error in 0.8 - 8 * 0.05
        // disappears and the text reads 40.
        QCOMPARE(f.engine->calls.last(), QStringLiteral("volume %1").arg(volume * 100));
    }

    void likesKeepTheirOrderAndSurviveARestart()
    {
        // The folder belongs to the test, not to a fixture, because the file has to outlive the
        // first fixture for the second to read it.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("prefs.ini"));
        {
            // The enclosing block ends this fixture before the next one opens the same file, as a
            // restart would.
            Fixture f(path);
            f.start();
            for (const QString& file : {kFiles[2], kFiles[0], kFiles[1], kFiles[0], kFiles[0]})
                f.state->toggleLike(file);
            // Song 0 is liked, unliked and liked again, so it loses its place and returns at the
            // end: 2, 0, 1 becomes 2, 1 and then 2, 1, 0.
            QCOMPARE(f.state->liked(), (QStringList{kFiles[2], kFiles[1], kFiles[0]}));
            // Liked songs list in catalogue order, whatever the order of liking.
            QCOMPARE(f.state->likedSongs(), (QList<int>{0, 1, 2}));
            // A liked file the catalogue does not have stays in the liked list and is saved, but
            // it has no index and so does not appear among the liked songs.
            f.state->toggleLike(QStringLiteral("Not In The Catalogue.mp3"));
            f.state->handleKey(Qt::Key_Down, false);
            f.state->pickBassBar(7);
            f.state->toggleShuffle();
            f.state->cycleRepeat();
            // Waits for the saves. Without it the fixture might end before the last change was on
            // disk, and the second one would read older values.
            f.settle();
        }
        Fixture again(path);
        again.start();
        QCOMPARE(again.state->liked(), (QStringList{kFiles[2], kFiles[1], kFiles[0],
                                                    QStringLiteral("Not In The Catalogue.mp3")}));
        QCOMPARE(again.state->likedSongs(), (QList<int>{0, 1, 2}));
        // The Down key took 0.8 to 0.75 before the restart.
        QVERIFY(qFuzzyCompare(again.state->volume(), 0.75));
        QCOMPARE(again.state->bass(), 7);
        // Shuffle and repeat were both switched on before the restart yet come back off; likes,
        // volume and bass are what carries over.
        QVERIFY(!again.state->shuffle());
        QCOMPARE(again.state->repeat(), QStringLiteral("off"));
        // The stored level reaches the engine too, not just the field that the screen reads.
        QVERIFY(again.engine->calls.contains(QStringLiteral("bass 7")));
    }

    void aLikeBeforeTheStoredOnesArriveIsKept()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("prefs.ini"));
        // Stored beforehand: likes for songs 0 and 1, volume 0.5 and bass 3. The file has to exist
        // before initState asks for it.
        QVERIFY(IniPreferenceStore::write(path, Preferences{{kFiles[0], kFiles[1]}, 0.5, 3}));
        Fixture f(path);
        // start() would wait for the stored likes, and the toggles below have to come before those
        // arrive.
        f.state->initState();
        // Before the file has been read, the screen shows no likes: like a
        // new song, like a stored one, and like then unlike a stored one.
        f.state->toggleLike(kFiles[3]);
        f.state->toggleLike(kFiles[1]);
        f.state->toggleLike(kFiles[0]);
        f.state->toggleLike(kFiles[0]);
        f.settle();
        // The early toggles are applied to the stored list as wishes, not as flips. Song 1 was
        // liked on both sides and stays, song 3 is new and goes to the end, and song 0 was last
        // unliked and is removed: 0, 1 becomes 1, 3.
        QCOMPARE(f.state->liked(), (QStringList{kFiles[1], kFiles[3]}));
        QCOMPARE(f.state->volume(), 0.5);
        // Reads the file itself, to show that the merged list was saved and did not just reach the
        // screen.
        const std::optional<Preferences> stored = IniPreferenceStore::read(path);
        QVERIFY(stored);
        QCOMPARE(stored->liked, (QStringList{kFiles[1], kFiles[3]}));
    }

    void displaySongsFollowTheQuery_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QList<int>>("songs");
        QTest::addColumn<bool>("prepared");
        struct Case
        {
            const char* name;
            QString query;
            QList<int> songs;
        };
        // A blank finds songs 2, 3 and 4. The blanks around the hyphen belong to neither title nor
        // artist, or all five songs would match; for the same reason "mp3" finds nothing, as the
        // file ending is no part of a title.
        const Case cases[] = {
            {"empty", QString(), {0, 1, 2, 3, 4}},
            {"case-insensitive", QStringLiteral("ALPHA"), {0, 4}},
            {"title", QStringLiteral("(live"), {2}},
            {"a blank", QStringLiteral(" "), {2, 3, 4}},
            {"words run together", QStringLiteral("fifth song"), {4}},
            {"not the file name", QStringLiteral("mp3"), {}},
            {"default artist", QStringLiteral("tavro"), {3}},
            {"nothing", QStringLiteral("zzz"), {}},
        };
        // The index is made either ahead, on a worker thread, or by the
        // first keystroke.
        for (const bool prepared : {false, true}) {
            for (const Case& c : cases) {
                // The suffix keeps the names of the two passes apart, so a failing row tells which
                // way its index was made.
                QTest::addRow("%s%s", c.name, prepared ? ", prepared" : "")
                    << c.query << c.songs << prepared;
            }
        }
    }

    void displaySongsFollowTheQuery()
    {
        QFETCH(QString, query);
        QFETCH(QList<int>, songs);
        QFETCH(bool, prepared);
        Fixture f;
        f.start();
        // The test does not wait for the prepared index, so the search below has to be right
        // whether or not it is ready by then.
        if (prepared)
            f.state->prepareSearch();
        // A first query makes the next one a real change. For the empty query this means that the
        // view has to come back from Search to Home, not just stay there.
        f.state->editQuery(QStringLiteral("x"));
        f.state->editQuery(query);
        QCOMPARE(f.state->displaySongs(), songs);
        QCOMPARE(f.state->view(), query.isEmpty() ? AppView::Home : AppView::Search);
    }

    void artistsSortByCodeUnits()
    {
        Fixture f(QString(),
                  QStringList{QStringLiteral("Zed - a.mp3"), QStringLiteral("alpha - b.mp3"),
                              QStringLiteral("Alpha - c.mp3"), QStringLiteral("9 Lives - d.mp3"),
                              QStringLiteral("Zed - e.mp3"), QStringLiteral("Éclair - f.mp3"),
                              QStringLiteral("loose.mp3")});
        // Digits sort before capitals, capitals before small letters, and É, at U+00C9, after
        // plain ASCII; so alpha follows Zed. The fixture is not started, as the artists come from
        // the catalogue alone.
        QCOMPARE(f.state->artists(),
                 (QStringList{QStringLiteral("9 Lives"), QStringLiteral("Alpha"),
                              QStringLiteral("TAVRO FM"), QStringLiteral("Zed"),
                              QStringLiteral("alpha"), QStringLiteral("Éclair")}));
        // The two songs lie apart in the catalogue and are still gathered under one artist, in
        // ascending order.
        QCOMPARE(f.state->songsOf(QStringLiteral("Zed")), (QList<int>{0, 4}));
        QCOMPARE(f.state->songsOf(QStringLiteral("alpha")), (QList<int>{1}));
    }

    void songListsFollowTheState()
    {
        Fixture f;
        f.start();
        SongListModel display;
        // The tester checks the model's signals against its rows from here on. It is attached
        // before the state is set, so the first filling of the list is checked as well.
        QAbstractItemModelTester tester(&display,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        display.setScreenState(f.state.get());
        QCOMPARE(display.rowCount(), 5);
        const auto marker = [&](int row) {
            return display.data(display.index(row), SongListModel::MarkerRole).toString();
        };
        // The queries narrow, jump, clear and at "zz" find nothing, so the list shrinks, empties
        // and fills again under the tester's eye.
        for (const char* query : {"a", "al", "alp", "e", "", "th", "zz", "s"}) {
            f.state->editQuery(QString::fromLatin1(query));
            QCOMPARE(display.count(), f.state->displaySongs().size());
            for (int row = 0; row < display.count(); ++row) {
                QCOMPARE(
                    display.data(display.index(row), SongListModel::CatalogueIndexRole).toInt(),
                    f.state->displaySongs().at(row));
                // The marker counts rows of the list shown, from 1, and is not the song's number
                // in the catalogue.
                QCOMPARE(marker(row), QString::number(row + 1));
            }
        }
        f.state->editQuery(QString());
        f.state->loadTrack(2);
        QCOMPARE(marker(2), QStringLiteral("3")); // current but paused
        QVERIFY(display.data(display.index(2), SongListModel::CurrentRole).toBool());
        f.engine->reportPlaying(true);
        QCOMPARE(marker(2), QStringLiteral("▶"));

        SongListModel liked;
        QAbstractItemModelTester likedTester(
            &liked, QAbstractItemModelTester::FailureReportingMode::QtTest);
        liked.setSource(SongListModel::Liked);
        liked.setScreenState(f.state.get());
        // Song 2 is liked and then unliked, so songs 4 and 0 remain.
        for (const QString& file : {kFiles[4], kFiles[2], kFiles[0], kFiles[2]})
            f.state->toggleLike(file);
        QCOMPARE(liked.count(), 2);
        // Liked songs keep catalogue order, 0 before 4, so Fifth Song is in the second row
        // although it was liked first.
        QCOMPARE(liked.data(liked.index(1), SongListModel::TitleRole).toString(),
                 QStringLiteral("Fifth Song"));
        // Numbered by its row in this list: 2, not the 5 it has in the full one.
        QCOMPARE(liked.data(liked.index(1), SongListModel::MarkerRole).toString(),
                 QStringLiteral("2"));
        // The likes were made through the state, and the other model on the same state shows them
        // too.
        QVERIFY(display.data(display.index(4), SongListModel::LikedRole).toBool());

        SongListModel queue;
        queue.setSource(SongListModel::Queue);
        queue.setScreenState(f.state.get());
        // Paused on purpose: the queue marks the current song even then, while the display list
        // showed its number in the same situation.
        f.engine->reportPlaying(false);
        QCOMPARE(queue.data(queue.index(2), SongListModel::MarkerRole).toString(),
                 QStringLiteral("▶"));

        // Many times a second during playback: no list hears of it.
        QSignalSpy changed(&display, &QAbstractItemModel::dataChanged);
        QSignalSpy reset(&display, &QAbstractItemModel::modelReset);
        // Twenty reports, from 0 to 1.9 s in steps of 0.1 s.
        for (qint64 us = 0; us < 2'000'000; us += 100'000)
            f.engine->reportPosition(us);
        // Shows that the reports did reach the state, so the silence of the list is not for want
        // of news. The last one is 1'900'000, as the loop stops short of 2'000'000.
        QCOMPARE(f.state->position(), 1'900'000);
        QCOMPARE(changed.count() + reset.count(), 0);
    }
};

// Runs with a core application and no window system; the event loop is needed for the stored
// preferences to arrive.
QTEST_GUILESS_MAIN(TestPlayerState)
#include "tst_playerstate.moc"
