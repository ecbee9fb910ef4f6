// The real screen over a generated catalogue of 100,000 songs: how long the
// deployment takes to configure, the first frame, opening each view, a
// keystroke in the search field, and scrolling each list from top to end
// with the wheel and by dragging its scroll bar. Prints figures; asserts
// nothing.
//
//   build/default/bench/bench_views_scale [--songs N] [--labels N] [--no-configure]
//
// Without --labels it runs itself twice, with 20,000 and with 80,000 artist
// labels, each in a fresh process so that each first frame is a cold one.
// Offscreen unless a display is set.
#include "FrameMeter.h"
#include "GeneratedDeployment.h"

#include "state/PlayerScreenState.h"
#include "settings/PreferenceStore.h"
#include "support/FakeEngine.h"
#include "app/PlayerScreen.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtQml/QQmlExtensionPlugin>

#include <algorithm>
#include <cstdio>

// A statically linked QML plugin has to be referenced from the program, or the linker may drop it
// and its types would not be registered.
Q_IMPORT_QML_PLUGIN(TavroPlugin)

namespace {

// The targets only decide which lines are marked MISSED. Names ending in Ms are milliseconds, in S
// seconds.
constexpr double kFirstFrameTargetMs = 1000;
constexpr double kFrameTargetMs = 50;
constexpr double kKeystrokeTargetMs = 16;
constexpr double kConfigureTargetS = 10;
constexpr int kLikes = 10'000;
constexpr int kWheelNotches = 20;
constexpr int kDragSteps = 100;

// Answers at once (on the next turn of the event loop) with a user's many
// likes; saves nothing.
class LikesStore final : public PreferenceStore
{
public:
    explicit LikesStore(QStringList liked) : m_liked(std::move(liked)) {}

    void load(Loaded loaded) override
    {
        // The lambda copies loaded because it runs after load has returned. Passing this as the
        // context drops the call if the store is destroyed first.
        QTimer::singleShot(0, this, [this, loaded] { loaded(Preferences{m_liked, 0.8, 0}); });
    }
    // Likes changed during the run therefore cost no disk time in the measured steps.
    void save(const Preferences&) override {}

private:
    QStringList m_liked;
};

QString flag(bool met)
{
    return met ? QString() : QStringLiteral("  MISSED");
}

// Wall-clock seconds for one program, its launch included. The time is returned even on failure,
// so callers must look at ok. A program that cannot start, crashes, returns non-zero or runs
// beyond ten minutes counts as failed, and its output, with stderr merged in, is then printed.
double secondsOf(const QString& program, const QStringList& arguments, const QString& folder,
                 bool* ok)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    *ok = process.waitForFinished(600'000) && process.exitStatus() == QProcess::NormalExit &&
          process.exitCode() == 0;
    if (!*ok)
        std::printf("  %s failed:\n%s\n", qPrintable(program), process.readAll().constData());
    return timer.nsecsElapsed() / 1e9;
}

// Drives the window with synthetic input and prints a line for each step. step and scroll both
// measure through the one FrameMeter and pass their results to note, which keeps the maxima for
// the closing summary. The window and the meter are borrowed and must outlive this object.
class Run
{
public:
    Run(QQuickWindow* window, FrameMeter& meter) : m_window(window), m_meter(meter) {}

    // Searches breadth first, so the match nearest the root wins. Invisible items are skipped with
    // everything below them, so a name used in both a hidden view and the shown one resolves to
    // the shown one.
    QQuickItem* find(const QString& name) const
    {
        QList<QQuickItem*> todo{m_window->contentItem()};
        while (!todo.isEmpty()) {
            QQuickItem* item = todo.takeFirst();
            if (!item->isVisible())
                continue;
            if (item->objectName() == name)
                return item;
            todo.append(item->childItems());
        }
        return nullptr;
    }

    // An item of that name wholly within the list's visible area.
    QQuickItem* inSight(const QString& listName, const QString& name) const
    {
        QQuickItem* list = find(listName);
        if (!list)
            return nullptr;
        // Lists can keep delegates alive beyond their edges, where a click would miss them. Both
        // rectangles are therefore compared in scene coordinates, and an item cut off by the edge
        // does not count.
        const QRectF area = list->mapRectToScene(list->boundingRect());
        QList<QQuickItem*> todo{list};
        while (!todo.isEmpty()) {
            QQuickItem* item = todo.takeFirst();
            if (!item->isVisible())
                continue;
            if (item->objectName() == name &&
                area.contains(item->mapRectToScene(item->boundingRect())))
                return item;
            todo.append(item->childItems());
        }
        return nullptr;
    }

    // Scene coordinates are also the window's own, which is what the QTest mouse calls expect.
    QPoint centre(QQuickItem* item) const
    {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }

    // One measured step, printed as a line.
    FrameMeter::Step step(const QString& name, const std::function<void()>& action)
    {
        const FrameMeter::Step s = m_meter.measure(action);
        print(name, s);
        note(s);
        return s;
    }

    void click(const QString& step, const QString& name)
    {
        // Looked up before measuring, so that walking the item tree is not charged to the step. If
        // the item is missing, a line says so and the run goes on.
        QQuickItem* item = find(name);
        if (!item) {
            std::printf("  %-44s  not found\n", qPrintable(step));
            return;
        }
        // The parameter hides the method of the same name, hence this->.
        this->step(step, [&] { QTest::mouseClick(m_window, Qt::LeftButton, {}, centre(item)); });
    }

    // From top to end: wheel notches, then the scroll bar dragged in steps.
    void scroll(const QString& name, const QString& listName)
    {
        QQuickItem* list = find(listName);
        if (!list) {
            std::printf("  scroll %-37s  not found\n", qPrintable(name));
            return;
        }
        // Called by name because the list is known here only as a QQuickItem. The two frames after
        // it keep the cost of the jump out of the first wheel step.
        QMetaObject::invokeMethod(list, "positionViewAtBeginning");
        m_meter.settle(2);
        FrameMeter::Step worst;
        QList<double> walls;
        // Takes each maximum on its own, so the printed worst may mix steps: one with toFrame 40
        // and busy 12 and another with 20 and 18 print as 40 and 18.
        const auto keep = [&](const FrameMeter::Step& s) {
            worst.action = std::max(worst.action, s.action);
            worst.toFrame = std::max(worst.toFrame, s.toFrame);
            worst.frame = std::max(worst.frame, s.frame);
            worst.busy = std::max(worst.busy, s.busy);
            walls.append(s.toFrame);
            note(s);
        };
        const QPoint at = centre(list);
        for (int k = 0; k < kWheelNotches; ++k) {
            keep(m_meter.measure([&] {
                // Wheel angles are in eighths of a degree, so -120 is one 15-degree notch
                // downwards. sendEvent delivers it before returning, so its handling falls within
                // the measured action.
                QWheelEvent wheel(at, m_window->mapToGlobal(at), {}, {0, -120}, Qt::NoButton,
                                  Qt::NoModifier, Qt::NoScrollPhase, false);
                QCoreApplication::sendEvent(m_window, &wheel);
            }));
        }
        QQuickItem* bar = scrollBarOf(list);
        // The contentItem of a scroll bar is its handle, the part that must be pressed to drag.
        QQuickItem* thumb = bar ? bar->property("contentItem").value<QQuickItem*>() : nullptr;
        // size is the visible share of the content; at 1 there is nothing to drag, and the wheel
        // steps stand alone.
        if (thumb && bar->property("size").toDouble() < 1) {
            QMetaObject::invokeMethod(list, "positionViewAtBeginning");
            m_meter.settle(2);
            const QPoint from = centre(thumb);
            // The handle can move over the part of the bar it does not fill: a 400 px bar with
            // size 0.25 leaves 300 px. The extra 10 px take the pointer past that, to 310, so that
            // rounding does not stop it short.
            const double travel = bar->height() * (1 - bar->property("size").toDouble()) + 10;
            keep(m_meter.measure([&] { QTest::mousePress(m_window, Qt::LeftButton, {}, from); }));
            for (int k = 1; k <= kDragSteps; ++k) {
                // Worked out from the press point each time, so truncation does not add up: with a
                // travel of 310, step 1 is 3 px down, step 50 is 155 and step 100 is 310.
                const QPoint to = from + QPoint(0, int(travel * k / kDragSteps));
                keep(m_meter.measure([&] { QTest::mouseMove(m_window, to); }));
            }
            const QPoint end = from + QPoint(0, int(travel));
            // The button must come up again, or the clicks of later steps would begin with it
            // still held.
            keep(m_meter.measure([&] { QTest::mouseRelease(m_window, Qt::LeftButton, {}, end); }));
        }
        const bool atEnd = list->property("atYEnd").toBool();
        // Sorted for the median. A list with a draggable bar gives 20 notches, a press, 100 moves
        // and a release, 122 steps in all, so the median is the element at index 61.
        std::sort(walls.begin(), walls.end());
        print(QStringLiteral("scroll %1 (%2 steps%3)")
                  .arg(name)
                  .arg(walls.size())
                  .arg(atEnd ? QString() : QStringLiteral(", end not reached")),
              worst, walls.isEmpty() ? -1 : walls.at(walls.size() / 2));
    }

    void print(const QString& name, const FrameMeter::Step& s, double median = -1) const
    {
        // Judged by CPU time, so a busy machine does not cause a miss, but a step whose frame
        // never came (toFrame is -1) does. The columns run action, busy, to frame, frame, which is
        // not the order of the struct's fields; the heading printed in main must match.
        const bool met = s.toFrame >= 0 && s.busy <= kFrameTargetMs;
        std::printf("  %-44s %8.1f %8.1f %9.1f %8.1f", qPrintable(name), s.action, s.busy,
                    s.toFrame, s.frame);
        if (median >= 0)
            std::printf("   (median to frame %.1f)", median);
        std::printf("%s\n", qPrintable(flag(met)));
    }

    double longest() const { return m_longest; }
    double longestWall() const { return m_longestWall; }
    double longestFrame() const { return m_longestFrame; }

private:
    static QQuickItem* scrollBarOf(QQuickItem* list)
    {
        // An attached bar hangs in the list; the grid's own bar beside it.
        for (QQuickItem* holder : {list, list->parentItem()}) {
            for (QQuickItem* child : holder->childItems()) {
                // Compares by class name, which also accepts derived types and needs no private Qt
                // header.
                if (child->inherits("QQuickScrollBar"))
                    return child;
            }
        }
        return nullptr;
    }

    void note(const FrameMeter::Step& s)
    {
        // The three maxima are independent and may come from different steps.
        m_longest = std::max(m_longest, s.busy);
        m_longestWall = std::max(m_longestWall, s.toFrame);
        m_longestFrame = std::max(m_longestFrame, s.frame);
    }

    QQuickWindow* m_window;
    FrameMeter& m_meter;
    double m_longest = 0;
    double m_longestWall = 0;
    double m_longestFrame = 0;
};

// A failed child sets the status but does not stop the other run.
int runBoth(const QStringList& arguments)
{
    int status = 0;
    for (int labels : {20'000, 80'000}) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        // The added --labels is what ends the recursion: the child finds it set and measures
        // instead of calling runBoth.
        child.start(QCoreApplication::applicationFilePath(),
                    arguments + QStringList{QStringLiteral("--labels"), QString::number(labels)});
        if (!child.waitForFinished(-1) || child.exitCode() != 0)
            status = 1;
        std::printf("\n");
        // The children write straight to the same output. Without the flush, this blank line could
        // wait in the parent's buffer and come out after the next child's figures.
        std::fflush(stdout);
    }
    return status;
}

} // namespace

int main(int argc, char* argv[])
{
    // Must come before QGuiApplication, whose constructor chooses the platform plugin. A
    // QT_QPA_PLATFORM set by the user is left alone.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption songsOption(QStringLiteral("songs"), QStringLiteral("Catalogue size."),
                                         QStringLiteral("n"), QStringLiteral("100000"));
    const QCommandLineOption labelsOption(QStringLiteral("labels"),
                                          QStringLiteral("Artist labels."), QStringLiteral("n"));
    const QCommandLineOption noConfigure(QStringLiteral("no-configure"),
                                         QStringLiteral("Skip the whole configure step."));
    parser.addOptions({songsOption, labelsOption, noConfigure});
    parser.addHelpOption();
    parser.process(app);
    if (!parser.isSet(labelsOption)) {
        QStringList passOn{QStringLiteral("--songs"), parser.value(songsOption)};
        if (parser.isSet(noConfigure))
            passOn.append(QStringLiteral("--no-configure"));
        return runBoth(passOn);
    }
    const int songCount = parser.value(songsOption).toInt();
    const int labelCount = parser.value(labelsOption).toInt();

    // The deployment, and the configure step's reading of it.
    const QStringList entries = generatedEntries(songCount, labelCount);
    // Deleted with its contents when main returns, so the generated files and the build tree last
    // as long as the cmake runs need them.
    QTemporaryDir work;
    const QString folder = work.path() + QStringLiteral("/deploy");
    QDir().mkpath(folder);
    const QString baseUrl = QStringLiteral("https://127.0.0.1:48443/songs/");
    if (!writeDeployment(folder, entries, baseUrl)) {
        std::printf("cannot write the deployment in %s\n", qPrintable(folder));
        return 1;
    }
    const QString source = QStringLiteral(TAVRO_SOURCE_DIR);
    bool ok = true;
    // Runs only the script, without configuring a project. cmake wants the -D definitions before
    // -P, so their order matters.
    const double check = secondsOf(
        QStringLiteral("cmake"),
        {QStringLiteral("-DDIR=") + folder,
         QStringLiteral("-DOUT=") + work.path() + QStringLiteral("/BuiltInDeployment.cpp"),
         QStringLiteral("-P"), source + QStringLiteral("/tests/deployment/ReadOne.cmake")},
        source, &ok);
    // Stays -1 when the step is skipped, by option or because the check failed, and its line is
    // then left out of the report.
    double configure = -1;
    if (ok && !parser.isSet(noConfigure)) {
        // The build folder is new in each run, so no cache from an earlier configure shortens the
        // time.
        configure =
            secondsOf(QStringLiteral("cmake"),
                      {QStringLiteral("-S"), source, QStringLiteral("-B"),
                       work.path() + QStringLiteral("/build"), QStringLiteral("-G"),
                       QStringLiteral("Ninja"), QStringLiteral("-DCMAKE_BUILD_TYPE=RelWithDebInfo"),
                       QStringLiteral("-DTAVRO_DEPLOYMENT=") + folder},
                      source, &ok);
    }

    // Start-up as the program does it, from its catalogue to its first frame.
    QElapsedTimer clock;
    // Started after the generating and the cmake runs, so the first-frame figure leaves them out.
    // The meter keeps a reference to this clock, so it must outlive the meter.
    clock.start();
    const Catalogue songs(Deployment{entries, baseUrl, {}});
    QStringList liked;
    // Spreads the likes evenly: with 100,000 songs the stride is 10, so every tenth song is liked.
    for (qsizetype i = 0; i < songs.size() && liked.size() < kLikes; i += songs.size() / kLikes)
        liked.append(songs.at(i).file());
    // Declared before the state, which is given its address, so that it is destroyed after it.
    LikesStore store(liked);
    PlayerScreen::installLook();
    PlayerScreenState state(songs, std::make_unique<FakeEngine>(), &store);
    state.initState();
    const PlayerScreen screen(state);
    QQuickWindow* window = screen.window();
    if (!window) {
        std::printf("the screen did not load\n");
        return 1;
    }
    // The meter knows only frames shown after it is constructed, so nothing that could let a frame
    // through belongs between getting the window and this line.
    FrameMeter meter(window, clock);
    const double firstFrame = meter.firstFrame();
    // The likes have come in and the search index is made.
    meter.settle(30);

    // Counted here, so that the state groups the catalogue only when the
    // grid first asks, as in use.
    QSet<QString> labels;
    for (const Song& song : songs.songs())
        labels.insert(song.artist());
    // The casts give printf the exact type that %lld expects, whatever qsizetype is on the
    // platform.
    std::printf(
        "views over %lld songs, %lld artist labels, %lld likes (%s, %s)\n",
        static_cast<long long>(songs.size()), static_cast<long long>(labels.size()),
        static_cast<long long>(state.likedSongs().size()),
        qPrintable(QGuiApplication::platformName()),
        qPrintable(window->rendererInterface()->graphicsApi() == QSGRendererInterface::Software
                       ? QStringLiteral("software scene graph")
                       : QStringLiteral("hardware scene graph")));
    std::printf("  deployment check (cmake -P)  %8.2f s   target < %.0f s%s\n", check,
                kConfigureTargetS, qPrintable(flag(ok && check < kConfigureTargetS)));
    if (configure >= 0) {
        std::printf("  whole configure, fresh build %8.2f s   target < %.0f s%s\n", configure,
                    kConfigureTargetS, qPrintable(flag(configure < kConfigureTargetS)));
    }
    // A first frame that never came is reported as -1, which would pass a plain less-than test;
    // hence the check for >= 0.
    std::printf("  first frame                  %8.1f ms  target < %.0f ms%s\n", firstFrame,
                kFirstFrameTargetMs,
                qPrintable(flag(firstFrame >= 0 && firstFrame < kFirstFrameTargetMs)));
    std::printf("  %-44s %8s %8s %9s %8s   (ms; worst step of a scroll)\n", "step", "action",
                "busy", "to frame", "frame");

    // The steps below form one session: each starts from the view and the query the one before
    // left, so moving or removing one changes what the later ones measure.
    Run run(window, meter);
    run.scroll(QStringLiteral("home"), QStringLiteral("trackList"));
    run.scroll(QStringLiteral("library (sidebar)"), QStringLiteral("libraryList"));
    run.click(QStringLiteral("click the search field"), QStringLiteral("searchField"));
    const FrameMeter::Step key = run.step(QStringLiteral("keystroke \"e\" (100,000 rows before)"),
                                          [&] { QTest::keyClick(window, Qt::Key_E); });
    // Read before the second key changes the query. The backspace returns to "e", so this count
    // labels the search scroll further down.
    const qsizetype found = state.displaySongs().size();
    const FrameMeter::Step key2 = run.step(QStringLiteral("keystroke \"n\" (query \"en\")"),
                                           [&] { QTest::keyClick(window, Qt::Key_N); });
    run.step(QStringLiteral("backspace (query \"e\")"),
             [&] { QTest::keyClick(window, Qt::Key_Backspace); });
    // Sent outside step, so it is neither printed nor counted in the maxima.
    QTest::keyClick(window, Qt::Key_Escape);
    run.scroll(QStringLiteral("search \"e\" (%1 rows)").arg(found), QStringLiteral("trackList"));
    run.click(QStringLiteral("open liked"), QStringLiteral("navLiked"));
    run.scroll(QStringLiteral("liked"), QStringLiteral("trackList"));
    // The scroll before has moved the list, so a toggle that is wholly visible now is needed. With
    // none in sight the step is left out.
    QQuickItem* heart = run.inSight(QStringLiteral("trackList"), QStringLiteral("likeToggle"));
    if (heart) {
        run.step(QStringLiteral("like a song (%1 likes)").arg(kLikes),
                 [&] { QTest::mouseClick(window, Qt::LeftButton, {}, run.centre(heart)); });
    }
    run.click(QStringLiteral("open home"), QStringLiteral("navHome"));
    // The first opening includes grouping the catalogue by artist; opening the view again further
    // down gives a figure to compare it with.
    run.click(QStringLiteral("open artists (first time)"), QStringLiteral("navArtists"));
    run.scroll(QStringLiteral("artists"), QStringLiteral("artistGrid"));
    run.click(QStringLiteral("open home"), QStringLiteral("navHome"));
    run.click(QStringLiteral("open artists again"), QStringLiteral("navArtists"));
    QQuickItem* grid = run.find(QStringLiteral("artistGrid"));
    // A Qt Quick view parents its delegates to its contentItem, so a tile is a child of that and
    // not of the grid itself. If any link is missing, the tile step is skipped.
    QQuickItem* tile = grid ? grid->property("contentItem").value<QQuickItem*>() : nullptr;
    tile = tile && !tile->childItems().isEmpty() ? tile->childItems().constFirst() : nullptr;
    if (tile) {
        run.step(QStringLiteral("open an artist page (tile click)"),
                 [&] { QTest::mouseClick(window, Qt::LeftButton, {}, run.centre(tile)); });
    }
    QString biggest;
    for (const QString& name : state.artists()) {
        // The comparison is strict, so the first of equally big artists is kept. The search runs
        // before the step and is not part of its time.
        if (state.songsOf(name).size() > state.songsOf(biggest).size())
            biggest = name;
    }
    run.step(
        QStringLiteral("open the biggest artist (%1 songs)").arg(state.songsOf(biggest).size()),
        [&] { state.openArtist(biggest); });
    run.scroll(QStringLiteral("artist page"), QStringLiteral("artistSongs"));
    run.click(QStringLiteral("open the queue panel"), QStringLiteral("queueButton"));
    // The click above is measured only to its first frame; these empty actions time the 20 that
    // follow. They go to the meter directly, so they have their own line but do not count in the
    // longest-step figures.
    FrameMeter::Step slide;
    for (int k = 0; k < 20; ++k) {
        const FrameMeter::Step s = meter.measure([] {});
        slide.frame = std::max(slide.frame, s.frame);
        slide.toFrame = std::max(slide.toFrame, s.toFrame);
        slide.busy = std::max(slide.busy, s.busy);
    }
    run.print(QStringLiteral("queue panel sliding in (20 frames)"), slide);
    run.scroll(QStringLiteral("queue"), QStringLiteral("queueList"));
    run.click(QStringLiteral("close the queue panel"), QStringLiteral("closeQueue"));

    std::printf("  longest step to its frame     %8.1f ms  target <= %.0f ms%s"
                "  (GUI thread's CPU time; %.1f ms by the wall clock)\n",
                run.longest(), kFrameTargetMs, qPrintable(flag(run.longest() <= kFrameTargetMs)),
                run.longestWall());
    std::printf("  longest frame (polish..shown) %8.1f ms\n", run.longestFrame());
    // The slower of the two typed letters; the backspace is not included.
    const double keystroke = std::max(key.busy, key2.busy);
    std::printf("  keystroke handled             %8.1f ms  target <= %.0f ms%s"
                "  (GUI thread's CPU time to the frame; %.1f ms by the wall clock)\n",
                keystroke, kKeystrokeTargetMs, qPrintable(flag(keystroke <= kKeystrokeTargetMs)),
                std::max(key.toFrame, key2.toFrame));
    // Called while the screen, the store and the meter still exist; they are destroyed only when
    // main returns.
    state.dispose();
    // Missed targets do not change the exit status, so runBoth sees a failure only when a child
    // could not do its measuring.
    return 0;
}
