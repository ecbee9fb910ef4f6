// The desktop's media controls against the real player state on a private
// session bus, driven the way a desktop does it: through playerctl and plain
// D-Bus messages. Run under dbus-run-session.
#include "mpris/MprisService.h"
#include "state/PlayerScreenState.h"
#include "support/FakeEngine.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QWindow>

namespace {

// The fixture's catalogue and openCall() both build on this address, so an expected "open" entry
// matches only if the player joins the base and the encoded file name in the same way.
const QString kBase = QStringLiteral("https://songs.test/songs/");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kPlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString kRootInterface = QStringLiteral("org.mpris.MediaPlayer2");
// Microseconds, the unit MPRIS uses for positions and lengths: this is one minute. The rows that
// seek past the end depend on it.
constexpr qint64 kLength = 60'000'000;

// The order counts, because tests name songs by their index from zero: 2 is Gamma, with Beta
// before it and Delta after it. The part before " - " is expected as the artist and the part after
// it as the title.
const QStringList kFiles = {
    QStringLiteral("Alpha - First.mp3"),  QStringLiteral("Beta - Second.mp3"),
    QStringLiteral("Gamma - Third.mp3"),  QStringLiteral("Delta - Fourth.mp3"),
    QStringLiteral("Station Jingle.mp3"),
};

QString openCall(int index)
{
    // The name is copied first because replace() edits in place and the list is const. Keep this
    // to a single arg(): the inserted text contains "%20", which a second, chained arg() would
    // take for a place marker and overwrite.
    return QStringLiteral("open %1 play=1")
        .arg(kBase + QString(kFiles.at(index)).replace(QStringLiteral(" "), QStringLiteral("%20")));
}

// The listener a desktop panel would be: its own connection to the bus.
class Observer : public QObject
{
    Q_OBJECT

public:
    // Qt keeps connections by name, so every Observer in this process shares the one called
    // "observer". It is separate from the default session connection, so signals reach it by way
    // of the bus.
    QDBusConnection bus =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("observer"));
    // One entry for each PropertiesChanged signal, in order of arrival. Tests count the entries to
    // see whether several changes were sent as one.
    QList<QVariantMap> changes;
    // The positions carried by the Seeked signals, in microseconds and in order of arrival.
    QList<qlonglong> seeks;

    Observer()
    {
        // The SLOT() text is matched to the slot at run time: if the argument types here and in
        // the declaration drift apart, the code still compiles but no signal arrives.
        bus.connect(MprisService::kServiceName, MprisService::kObjectPath, kProperties,
                    QStringLiteral("PropertiesChanged"), this,
                    SLOT(propertiesChanged(QString, QVariantMap, QStringList)));
        bus.connect(MprisService::kServiceName, MprisService::kObjectPath, kPlayerInterface,
                    QStringLiteral("Seeked"), this, SLOT(seeked(qlonglong)));
        // The subscriptions went out ahead of this call on the same
        // connection, and the bus answers in order: once it has answered,
        // the signals are routed here.
        bus.call(QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetId")));
    }

    // Calls without blocking the event loop, which serves the other end.
    QDBusMessage call(const QString& interface, const QString& method, const QVariantList& args)
    {
        QDBusMessage message = QDBusMessage::createMethodCall(
            MprisService::kServiceName, MprisService::kObjectPath, interface, method);
        message.setArguments(args);
        QDBusPendingCallWatcher watcher(bus.asyncCall(message));
        QSignalSpy done(&watcher, &QDBusPendingCallWatcher::finished);
        // A reply that is already in needs no wait; otherwise the event loop runs for up to five
        // seconds.
        if (!watcher.isFinished())
            done.wait(5000);
        // After a timeout this is a message of type InvalidMessage, not a reply, which property()
        // turns into an empty QVariant.
        return watcher.reply();
    }

    // Reads one property through the standard Get method. The value comes back wrapped in a D-Bus
    // variant, so it is unwrapped before it is returned. An error reply or a timeout gives an
    // invalid QVariant.
    QVariant property(const QString& interface, const QString& name)
    {
        const QDBusMessage reply = call(kProperties, QStringLiteral("Get"), {interface, name});
        if (reply.type() != QDBusMessage::ReplyMessage)
            return {};
        return reply.arguments().value(0).value<QDBusVariant>().variant();
    }

public slots:
    void propertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList&)
    {
        // The signal belongs to the Properties interface, whichever interface changed, and names
        // that one in its first argument. Without this check, changes to the root interface would
        // be counted too.
        if (interface == kPlayerInterface)
            changes.append(changed);
    }
    void seeked(qlonglong position) { seeks.append(position); }
};

// A complete player without sound: catalogue, state, fake engine, window and the service on the
// bus. The members are destroyed in reverse order, so the service goes before the window and the
// state it was given, and the state before the catalogue. Keep the declarations in this order.
struct Fixture
{
    Fixture() : songs(Deployment{kFiles, kBase, {}})
    {
        auto fake = std::make_unique<FakeEngine>();
        // Taken before the move below, which leaves "fake" empty. The state owns the engine from
        // then on, so this pointer is good only as long as the state lives.
        engine = fake.get();
        state = std::make_unique<PlayerScreenState>(songs, std::move(fake), nullptr);
        state->initState();
        mpris = std::make_unique<MprisService>(*state, &window);
    }

    // Song 2 of 5, one minute long, at the given place.
    void atSongTwo(bool playing, qint64 position)
    {
        // The index counts from zero, so this is "Gamma - Third.mp3", with a song on either side
        // for next and previous.
        state->loadTrack(2, false);
        // The test speaks for the engine here: length, place and playing are reported by hand, as
        // a real engine would report them.
        engine->reportDuration(kLength);
        engine->reportPosition(position);
        engine->reportPlaying(playing);
        // Drops what the set-up itself logged, so that a test compares only what its own command
        // caused.
        engine->calls.clear();
    }

    Catalogue songs;
    FakeEngine* engine = nullptr;
    std::unique_ptr<PlayerScreenState> state;
    QWindow window;
    std::unique_ptr<MprisService> mpris;
};

// Runs playerctl on this player while the event loop keeps serving the bus.
QString playerctl(const QStringList& args)
{
    QProcess process;
    // Made before the start so that the signal cannot be missed. If playerctl cannot be started at
    // all, finished() never comes and the wait runs its full ten seconds.
    QSignalSpy finished(&process, &QProcess::finished);
    // playerctl knows a player by the part of its bus name after "org.mpris.MediaPlayer2.", so
    // naming it keeps other players on the bus out of the test.
    process.start(QStringLiteral("playerctl"),
                  QStringList{QStringLiteral("--player=tavro_fm")} + args);
    // playerctl ends once its call is answered, and this player answers
    // after the call has acted: nothing is left to wait for.
    if (!finished.wait(10000))
        return QStringLiteral("playerctl did not finish");
    // Error output is included so that a failed command shows its message in the comparison rather
    // than an empty string.
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed() +
           QString::fromUtf8(process.readAllStandardError()).trimmed();
}

} // namespace

// Each test builds its own Fixture and checks one of two directions. Commands go in through
// playerctl or an Observer and are checked in the state and the fake engine's log; engine reports
// and state changes go out and are checked as playerctl output or as signals the Observer
// collected.
class TestMpris : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this first, and a failure or skip here keeps all the other tests from running.
    void initTestCase()
    {
        QVERIFY2(QDBusConnection::sessionBus().isConnected(),
                 "no session bus: run this test under dbus-run-session");
        if (QStandardPaths::findExecutable(QStringLiteral("playerctl")).isEmpty())
            QSKIP("playerctl is not installed (scripts/setup.sh installs it)");
    }

    // Each row starts at song 2 with the given playing flag and position in microseconds, then
    // names the exact engine log and the song index expected after the command.
    void controlsGoThroughTheState_data()
    {
        QTest::addColumn<QStringList>("command");
        QTest::addColumn<bool>("playing");
        QTest::addColumn<qint64>("position");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<int>("index");

        const QStringList none;
        const QString play = QStringLiteral("play");
        const QString pause = QStringLiteral("pause");
        auto cmd = [](const char* a, const char* b = nullptr) {
            QStringList list{QString::fromLatin1(a)};
            if (b)
                list.append(QString::fromLatin1(b));
            return list;
        };
        QTest::newRow("play-pause, paused")
            << cmd("play-pause") << false << 0LL << QStringList{play} << 2;
        QTest::newRow("play-pause, playing")
            << cmd("play-pause") << true << 0LL << QStringList{pause} << 2;
        QTest::newRow("play, paused") << cmd("play") << false << 0LL << QStringList{play} << 2;
        // Play and pause are not toggles: asked for what is already so, they send nothing to the
        // engine.
        QTest::newRow("play, playing") << cmd("play") << true << 0LL << none << 2;
        QTest::newRow("pause, playing") << cmd("pause") << true << 0LL << QStringList{pause} << 2;
        QTest::newRow("pause, paused") << cmd("pause") << false << 0LL << none << 2;
        QTest::newRow("stop pauses") << cmd("stop") << true << 0LL << QStringList{pause} << 2;
        QTest::newRow("next") << cmd("next") << true << 0LL << QStringList{openCall(3)} << 3;
        // This row and the next lie on either side of the restart limit: 2 s in, previous opens
        // song 1; 4 s in, it seeks to zero and stays on song 2.
        QTest::newRow("previous, early")
            << cmd("previous") << true << 2'000'000LL << QStringList{openCall(1)} << 1;
        QTest::newRow("previous, 4 s in restarts")
            << cmd("previous") << true << 4'000'000LL << QStringList{QStringLiteral("seek 0")} << 2;
        // playerctl takes seconds and the engine microseconds, so 30 becomes 30000000.
        QTest::newRow("position, absolute") << cmd("position", "30") << true << 10'000'000LL
                                            << QStringList{QStringLiteral("seek 30000000")} << 2;
        // 61 s lies beyond the 60 s song. An absolute position out of range is ignored, unlike the
        // relative one below, which moves on to the next song.
        QTest::newRow("position, past the end")
            << cmd("position", "61") << true << 10'000'000LL << none << 2;
        QTest::newRow("position, forward") << cmd("position", "5+") << false << 10'000'000LL
                                           << QStringList{QStringLiteral("seek 15000000")} << 2;
        // 10 s less 15 s would be -5 s; the seek stops at zero.
        QTest::newRow("position, back past the start")
            << cmd("position", "15-") << true << 10'000'000LL
            << QStringList{QStringLiteral("seek 0")} << 2;
        // 10 s plus 55 s is 65 s, past the 60 s length, so song 3 is opened instead of a seek
        // being sent.
        QTest::newRow("position, forward past the end is next")
            << cmd("position", "55+") << true << 10'000'000LL << QStringList{openCall(3)} << 3;
        QTest::newRow("open a uri does nothing")
            << cmd("open", "https://elsewhere.test/a.mp3") << true << 0LL << none << 2;
    }
    void controlsGoThroughTheState()
    {
        QFETCH(QStringList, command);
        QFETCH(bool, playing);
        QFETCH(qint64, position);
        QFETCH(QStringList, calls);
        QFETCH(int, index);
        Fixture f;
        f.atSongTwo(playing, position);
        const QString output = playerctl(command);
        QCOMPARE(f.engine->calls, calls);
        QCOMPARE(f.state->index(), index);
        Q_UNUSED(output);
    }

    // A fresh state has repeat off, shuffle off and volume 0.8, so each row changes at most one of
    // these and expects the others untouched. Repeat and shuffle live in the state alone; only
    // volume reaches the engine.
    void settingsGoThroughTheState_data()
    {
        QTest::addColumn<QStringList>("command");
        QTest::addColumn<QString>("repeat");
        QTest::addColumn<bool>("shuffle");
        QTest::addColumn<double>("volume");
        QTest::addColumn<QStringList>("calls");

        const QString off = QStringLiteral("off");
        const QStringList none;
        auto cmd = [](const char* a, const char* b) {
            return QStringList{QString::fromLatin1(a), QString::fromLatin1(b)};
        };
        QTest::newRow("loop Track")
            << cmd("loop", "Track") << QStringLiteral("one") << false << 0.8 << none;
        QTest::newRow("loop Playlist")
            << cmd("loop", "Playlist") << QStringLiteral("all") << false << 0.8 << none;
        QTest::newRow("loop None") << cmd("loop", "None") << off << false << 0.8 << none;
        QTest::newRow("shuffle On") << cmd("shuffle", "On") << off << true << 0.8 << none;
        QTest::newRow("shuffle Off") << cmd("shuffle", "Off") << off << false << 0.8 << none;
        QTest::newRow("volume") << cmd("volume", "0.3") << off << false << 0.3
                                << QStringList{QStringLiteral("volume 30")};
        // Volume is capped at full: 1.5 is stored as 1.0 and sent as 100.
        QTest::newRow("volume above 1") << cmd("volume", "1.5") << off << false << 1.0
                                        << QStringList{QStringLiteral("volume 100")};
        // A relative step: playerctl starts from the current 0.8 and takes off 0.1.
        QTest::newRow("volume step down") << cmd("volume", "0.1-") << off << false << 0.7
                                          << QStringList{QStringLiteral("volume 70")};
    }
    void settingsGoThroughTheState()
    {
        QFETCH(QStringList, command);
        QFETCH(QString, repeat);
        QFETCH(bool, shuffle);
        QFETCH(double, volume);
        QFETCH(QStringList, calls);
        Fixture f;
        f.atSongTwo(true, 0);
        playerctl(command);
        QCOMPARE(f.state->repeat(), repeat);
        QCOMPARE(f.state->shuffle(), shuffle);
        // 0.8 less 0.1 is not exactly 0.7 in binary floating point, so the volume is compared
        // within a tolerance.
        QVERIFY2(qAbs(f.state->volume() - volume) < 1e-9,
                 qPrintable(QString::number(f.state->volume())));
        // Volume requests are percentages: compare them rounded.
        QStringList rounded;
        // mid(7) skips the seven characters of "volume ". Other entries are kept as they are, so
        // an unexpected call still fails the comparison.
        for (const QString& call : std::as_const(f.engine->calls))
            rounded.append(call.startsWith(QStringLiteral("volume "))
                               ? QStringLiteral("volume %1").arg(qRound(call.mid(7).toDouble()))
                               : call);
        QCOMPARE(rounded, calls);
    }

    // Tries all nine pairs of starting and requested mode, including asking for the mode already
    // set.
    void loopStatusCyclesFromEveryMode()
    {
        Fixture f;
        // Runs parallel to "modes" below: the same index gives the MPRIS word and the state's own
        // word for one mode.
        const QStringList statuses = {QStringLiteral("None"), QStringLiteral("Playlist"),
                                      QStringLiteral("Track")};
        const QStringList modes = {QStringLiteral("off"), QStringLiteral("all"),
                                   QStringLiteral("one")};
        for (const QString& from : modes) {
            for (int to = 0; to < 3; ++to) {
                // The cycle runs off, all, one and back to off, so it reaches any starting mode,
                // whatever the round before left behind.
                while (f.state->repeat() != from)
                    f.state->cycleRepeat();
                playerctl({QStringLiteral("loop"), statuses.at(to)});
                QCOMPARE(f.state->repeat(), modes.at(to));
                QCOMPARE(playerctl({QStringLiteral("loop")}), statuses.at(to));
            }
        }
    }

    void readsTheState()
    {
        Fixture f;
        f.atSongTwo(true, 12'500'000);
        f.state->toggleShuffle();
        // One step from off gives "all", which MPRIS calls Playlist.
        f.state->cycleRepeat();
        QCOMPARE(playerctl({QStringLiteral("status")}), QStringLiteral("Playing"));
        QCOMPARE(playerctl({QStringLiteral("loop")}), QStringLiteral("Playlist"));
        QCOMPARE(playerctl({QStringLiteral("shuffle")}), QStringLiteral("On"));
        QCOMPARE(playerctl({QStringLiteral("volume")}), QStringLiteral("0.800000"));
        // playerctl quotes the track id as it does object paths only.
        QCOMPARE(playerctl({QStringLiteral("metadata"), QStringLiteral("--format"),
                            QStringLiteral("{{mpris:trackid}}|{{xesam:title}}|{{xesam:artist}}|"
                                           "{{mpris:length}}|{{xesam:url}}")}),
                 QStringLiteral("'/org/tavro/fm/track/2'|Third|Gamma|60000000|") + kBase +
                     QStringLiteral("Gamma%20-%20Third.mp3"));
        // The pause report leaves the position alone, so the 12.5 s set above can be read back
        // exactly.
        f.engine->reportPlaying(false);
        QCOMPARE(playerctl({QStringLiteral("status")}), QStringLiteral("Paused"));
        // Read while paused: playing, playerctl adds the time since it asked.
        QCOMPARE(playerctl({QStringLiteral("position")}), QStringLiteral("12.500000"));
    }

    void describesTheProgram()
    {
        Fixture f;
        Observer desktop;
        QCOMPARE(desktop.property(kRootInterface, QStringLiteral("Identity")).toString(),
                 QStringLiteral("TAVRO FM"));
        QCOMPARE(desktop.property(kRootInterface, QStringLiteral("DesktopEntry")).toString(),
                 QStringLiteral("tavro-fm"));
        // Compared as a variant rather than through toBool(): a failed read gives an invalid
        // QVariant, which toBool() would turn into the expected false.
        QCOMPARE(desktop.property(kRootInterface, QStringLiteral("HasTrackList")), QVariant(false));
        QCOMPARE(desktop.property(kRootInterface, QStringLiteral("CanRaise")), QVariant(true));
        QCOMPARE(desktop.property(kRootInterface, QStringLiteral("CanQuit")), QVariant(true));
        QCOMPARE(
            desktop.property(kRootInterface, QStringLiteral("SupportedUriSchemes")).toStringList(),
            QStringList());
        for (const char* name :
             {"CanGoNext", "CanGoPrevious", "CanPlay", "CanPause", "CanSeek", "CanControl"})
            QCOMPARE(desktop.property(kPlayerInterface, QString::fromLatin1(name)), QVariant(true));
        // An equal minimum and maximum tell the desktop that the speed cannot be changed.
        for (const char* name : {"Rate", "MinimumRate", "MaximumRate"})
            QCOMPARE(desktop.property(kPlayerInterface, QString::fromLatin1(name)).toDouble(), 1.0);
    }

    void raiseShowsAndQuitClosesTheWindow()
    {
        Fixture f;
        Observer desktop;
        // call() returns only once the service has answered, so the window can be checked straight
        // away.
        desktop.call(kRootInterface, QStringLiteral("Raise"), {});
        QVERIFY(f.window.isVisible());
        desktop.call(kRootInterface, QStringLiteral("Quit"), {});
        QVERIFY(!f.window.isVisible());
    }

    void setPositionNeedsTheCurrentTrack()
    {
        Fixture f;
        f.atSongTwo(true, 0);
        Observer desktop;
        const auto setPosition = [&](const QString& track, qlonglong position) {
            // The path is wrapped as a QDBusObjectPath because SetPosition takes an object path; a
            // plain string would go out as another D-Bus type and not match the method.
            desktop.call(kPlayerInterface, QStringLiteral("SetPosition"),
                         {QVariant::fromValue(QDBusObjectPath(track)), position});
        };
        // Track 1 is not the one playing, so the request is dropped. This covers a desktop whose
        // request arrives after the song has changed.
        setPosition(QStringLiteral("/org/tavro/fm/track/1"), 20'000'000);
        QCOMPARE(f.engine->calls, QStringList());
        setPosition(QStringLiteral("/org/tavro/fm/track/2"), 20'000'000);
        QCOMPARE(f.engine->calls, QStringList{QStringLiteral("seek 20000000")});
    }

    void changesAreAnnounced()
    {
        Fixture f;
        f.atSongTwo(false, 0);
        Observer desktop;
        // Song 2's own announcement, made before the desktop listened, is
        // sent once the event loop turns: it comes first.
        QTRY_COMPARE(desktop.changes.size(), 1);
        QVERIFY(desktop.changes.last().contains(QStringLiteral("Metadata")));
        // The counts below start from here: one for playing, two for the new song, three for the
        // settings.
        desktop.changes.clear();

        f.engine->reportPlaying(true);
        QTRY_COMPARE(desktop.changes.size(), 1);
        QCOMPARE(desktop.changes.last().value(QStringLiteral("PlaybackStatus")).toString(),
                 QStringLiteral("Playing"));

        // A new song and its reset length go out together, as one change.
        f.state->nextTrack();
        QTRY_COMPARE(desktop.changes.size(), 2);
        // A map nested in a signal arrives still packed as a QDBusArgument; qdbus_cast unpacks it,
        // where toMap() would give an empty map.
        const QVariantMap metadata =
            qdbus_cast<QVariantMap>(desktop.changes.last().value(QStringLiteral("Metadata")));
        QCOMPARE(metadata.value(QStringLiteral("xesam:title")).toString(),
                 QStringLiteral("Fourth"));

        // The three changes are made without a turn of the event loop between them, so they are
        // expected in one signal.
        f.state->toggleShuffle();
        f.state->cycleRepeat();
        f.state->setVolume(0.5);
        QTRY_COMPARE(desktop.changes.size(), 3);
        // keys() of a QVariantMap is sorted, so this list does not depend on the order of the
        // changes.
        QCOMPARE(desktop.changes.last().keys(),
                 (QStringList{QStringLiteral("LoopStatus"), QStringLiteral("Shuffle"),
                              QStringLiteral("Volume")}));
        QCOMPARE(desktop.changes.last().value(QStringLiteral("LoopStatus")).toString(),
                 QStringLiteral("Playlist"));

        // Playback moving on is no change worth a signal.
        f.engine->reportPosition(250'000);
        f.engine->reportPosition(500'000);
        // No signal within a while proves none is sent.
        QTest::qWait(100);
        QCOMPARE(desktop.changes.size(), 3);
    }

    void jumpsAreAnnouncedAsSeeks()
    {
        Fixture f;
        f.atSongTwo(false, 10'000'000);
        Observer desktop;

        // A seek made from the desktop, answered by the engine.
        playerctl({QStringLiteral("position"), QStringLiteral("40")});
        // The fake engine does not move by itself: this report is the engine's answer to the seek,
        // and the signal is expected with its position.
        f.engine->reportPosition(40'000'000);
        QTRY_COMPARE(desktop.seeks, QList<qlonglong>{40'000'000});

        // The seek slider: the jump is told at the release, once.
        f.state->beginSeekDrag();
        // Slider places are fractions of the length: 0.1 is 6 s and 0.25 is 15 s of the one-minute
        // song. Only the second, where the slider is released, may be announced.
        f.state->moveSeekDrag(0.1);
        f.state->moveSeekDrag(0.25);
        // Nothing is told while the slider is held.
        QTest::qWait(50);
        QCOMPARE(desktop.seeks.size(), 1);
        f.state->endSeekDrag(0.25);
        f.engine->reportPosition(15'000'000);
        QTRY_COMPARE(desktop.seeks, (QList<qlonglong>{40'000'000, 15'000'000}));
        // And told once: no second signal follows.
        QTest::qWait(50);
        QCOMPARE(desktop.seeks.size(), 2);

        // Previous, 4 s or more into a song, restarts it.
        f.state->prevTrack();
        // The song stood at 15 s, so previous restarted it, and this report confirms the jump back
        // to zero.
        f.engine->reportPosition(0);
        QTRY_COMPARE(desktop.seeks.size(), 3);
        QCOMPARE(desktop.seeks.last(), 0);

        // A new song starting from zero is no seek.
        f.engine->reportPosition(30'000'000);
        // The jump to 30 s is itself announced. It also puts the song far from zero, so that the
        // fall to zero at the next song would show up here if it were taken for a seek.
        QTRY_COMPARE(desktop.seeks.size(), 4);
        f.state->nextTrack();
        // No signal within a while proves none is sent.
        QTest::qWait(100);
        QCOMPARE(desktop.seeks.size(), 4);
    }

    void withoutABusThePlayerRunsSilently()
    {
        // Set before the connection and the service are made, so that any warning from either of
        // them fails the test.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        const QDBusConnection nowhere = QDBusConnection::connectToBus(
            QStringLiteral("unix:path=/nonexistent/bus"), QStringLiteral("nowhere"));
        Fixture f;
        MprisService offline(*f.state, &f.window, nowhere);
        // An empty name means that the service holds none on the bus.
        QCOMPARE(offline.serviceName(), QString());
        f.state->togglePlay();
        // The state still drives its engine although this service has no bus.
        QCOMPARE(f.engine->calls.last(), QStringLiteral("play"));
    }

    void aSecondCopyTakesAnInstanceName()
    {
        // Not read again, but it must live to the end of the test: its service holds the plain
        // name that the copy then finds taken.
        Fixture first;
        const QDBusConnection second =
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("second"));
        Fixture other;
        // The fixture's own service holds the plain name; a copy on another
        // connection, as a second process would be, takes the instance name.
        MprisService copy(*other.state, nullptr, second);
        QVERIFY2(
            copy.serviceName().startsWith(MprisService::kServiceName + QStringLiteral(".instance")),
            qPrintable(copy.serviceName()));
    }
};

// The fixture's QWindow needs a GUI application object, which this macro creates; the guiless
// variant would not do.
QTEST_MAIN(TestMpris)
#include "tst_mpris.moc"
