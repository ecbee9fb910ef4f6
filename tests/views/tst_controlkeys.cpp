// The buttons and sliders worked from the keyboard: reached with Tab, pressed
// with Return or Enter, sliders stepped with Page Up/Down, Home and End, and
// the window's shortcuts acting once whatever control has the focus.
#include "views/ScreenFixture.h"

#include <QTest>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The tests count on this list being empty until the keyboard reaches a control, and then holding
// that control's ring alone.
QList<QQuickItem*> ringsShown(const ScreenFixture& f)
{
    return f.findAll(QStringLiteral("focusRing"));
}

// Everything a key or a press could have changed, in one line.
QString outcome(const ScreenFixture& f)
{
    const PlayerScreenState& s = *f.state;
    // The order of the fields matters: clickLeavesTheFocusWhereItWas() cuts off the first one,
    // calls, at the first space and compares the rest. QString::arg reads up to two digits after
    // the percent sign, so the tenth marker is not mistaken for the first followed by a zero.
    return QStringLiteral("calls=[%1] index=%2 volume=%3 shuffle=%4 repeat=%5 view=%6 queue=%7 "
                          "liked=[%8] query=%9 dragging=%10")
        .arg(f.engine->calls.join(QLatin1Char(',')))
        .arg(s.index())
        .arg(s.volume())
        .arg(s.shuffle())
        .arg(s.repeat())
        .arg(int(s.view()))
        .arg(s.showQueue())
        .arg(s.liked().join(QLatin1Char(',')))
        .arg(s.query())
        .arg(s.dragging());
}

// Play and pause are added together because which of the two a toggle asks for depends on whether
// the song was already playing. Entries are matched whole, so a logged seek does not count.
int playToggles(const FakeEngine& engine)
{
    return int(engine.calls.count(QStringLiteral("play")) +
               engine.calls.count(QStringLiteral("pause")));
}

// The stops of the home screen, by name; a list's rows count as the list.
const char* const kHomeChain[] = {
    "navHome",    "navSearch",    "navLiked",     "navArtists",    "libraryList", "searchField",
    "trackList",  "seekSlider",   "barLike",      "shuffleButton", "prevButton",  "playButton",
    "nextButton", "repeatButton", "volumeSlider", "bassBars",      "queueButton",
};

// Two passes are needed. The first climbs all the way up looking for a list or grid, so that a
// focused row counts as its view even if the row has a name of its own; a single loop would stop
// at the row. Without a view, the nearest named item wins, starting with the focused one. Null
// focus falls through both loops to "(none)".
QString stopName(QQuickItem* focused)
{
    for (QQuickItem* up = focused; up; up = up->parentItem()) {
        // The check goes by class name because QQuickItemView, the base of ListView and GridView,
        // is declared in Qt's private headers.
        if (up->inherits("QQuickItemView"))
            return up->objectName();
    }
    for (QQuickItem* up = focused; up; up = up->parentItem()) {
        if (!up->objectName().isEmpty())
            return up->objectName();
    }
    return u"(none)"_s;
}

} // namespace

// Qt Test runs each slot once per row of the _data slot that shares its name. Every run builds its
// own ScreenFixture, so no row sees the state another one left.
class TestControlKeys : public QObject
{
    Q_OBJECT

private slots:
    void tabReachesAControlAndReturnPressesIt_data()
    {
        QTest::addColumn<QString>("control");
        // Qt Test checks a row's values against the column types, so keys are cast to int here and
        // turned back into Qt::Key when sent.
        QTest::addColumn<int>("key");
        // What the screen shows first: "query" typed, "artist" page open.
        QTest::addColumn<QString>("setup");
        // "calls" stands for the engine's call log; other names are read as properties of the
        // state object and must match them exactly, since an unknown name yields an invalid
        // QVariant that reads as an empty string.
        QTest::addColumn<QString>("property");
        // The type held here picks the comparison: an int, as for the views, is compared as a
        // number, and the rest as text, so a bool becomes "true".
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("play") << u"playButton"_s << int(Qt::Key_Return) << QString() << u"calls"_s
                              << QVariant(u"play"_s);
        QTest::newRow("shuffle, keypad Enter") << u"shuffleButton"_s << int(Qt::Key_Enter)
                                               << QString() << u"shuffle"_s << QVariant(true);
        QTest::newRow("like") << u"barLike"_s << int(Qt::Key_Return) << QString()
                              << u"currentLiked"_s << QVariant(true);
        QTest::newRow("queue") << u"queueButton"_s << int(Qt::Key_Return) << QString()
                               << u"showQueue"_s << QVariant(true);
        QTest::newRow("navigation") << u"navLiked"_s << int(Qt::Key_Return) << QString()
                                    << u"view"_s << QVariant(int(AppView::Liked));
        // The setup types "a" first, so an empty query afterwards proves the press.
        QTest::newRow("clear") << u"clearSearch"_s << int(Qt::Key_Return) << u"query"_s
                               << u"query"_s << QVariant(QString());
        QTest::newRow("back") << u"backToArtists"_s << int(Qt::Key_Enter) << u"artist"_s
                              << u"view"_s << QVariant(int(AppView::Artists));
    }

    void tabReachesAControlAndReturnPressesIt()
    {
        QFETCH(QString, control);
        QFETCH(int, key);
        QFETCH(QString, setup);
        QFETCH(QString, property);
        QFETCH(QVariant, expected);
        ScreenFixture f;
        if (setup == u"query")
            f.state->editQuery(QStringLiteral("a"));
        if (setup == u"artist")
            f.state->openArtist(f.songs.at(0).artist());
        // Checked before the first Tab, so that the single ring found later must come from the
        // keyboard's arrival.
        QCOMPARE(ringsShown(f).size(), 0);

        QQuickItem* target = f.tabTo(control);
        QVERIFY2(target, "Tab never reached the control");
        // The ring shows once the keyboard is there, on that control only.
        const QList<QQuickItem*> rings = ringsShown(f);
        QCOMPARE(rings.size(), 1);
        QVERIFY(target->isAncestorOf(rings.first()));

        // Calls logged while setting up and tabbing are dropped, so the "play" row can expect
        // exactly one entry.
        f.engine->calls.clear();
        QTest::keyClick(f.window, Qt::Key(key));
        const QVariant now = property == u"calls"
                                 ? QVariant(f.engine->calls.join(QLatin1Char(',')))
                                 : f.state->property(property.toLatin1().constData());
        // Pressed once: a toggle pressed twice would read as untouched.
        if (expected.typeId() == QMetaType::Int)
            QCOMPARE(now.toInt(), expected.toInt());
        else
            QCOMPARE(now.toString(), expected.toString());
    }

    // Space and the arrows are the window's shortcuts: with a control focused
    // they do exactly what they do with none, once, and the control nothing.
    void shortcutsActOnceWhateverHasTheFocus_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("key");
        const QStringList controls = {u"playButton"_s,   u"shuffleButton"_s, u"barLike"_s,
                                      u"navSearch"_s,    u"volumeSlider"_s,  u"seekSlider"_s,
                                      u"backToArtists"_s};
        const QList<QPair<const char*, Qt::Key>> keys = {{"space", Qt::Key_Space},
                                                         {"left", Qt::Key_Left},
                                                         {"right", Qt::Key_Right},
                                                         {"up", Qt::Key_Up},
                                                         {"down", Qt::Key_Down}};
        // Seven controls by five keys make 35 rows, named like "playButton, space".
        for (const QString& control : controls) {
            for (const auto& [keyName, key] : keys) {
                QTest::addRow("%s, %s", qPrintable(control), keyName) << control << int(key);
            }
        }
    }

    void shortcutsActOnceWhateverHasTheFocus()
    {
        QFETCH(QString, control);
        QFETCH(int, key);
        // Both fixtures go through the same steps, so the focus is the one difference between
        // them. The times are in microseconds: 50 s into a 200 s song leaves room to move either
        // way. The artist page is opened for every row because backToArtists belongs to it.
        const auto prepare = [](ScreenFixture& f) {
            f.engine->reportDuration(200'000'000);
            f.engine->reportPosition(50'000'000);
            f.state->openArtist(f.songs.at(0).artist());
        };
        QString unfocused;
        {
            // The reference run has its own scope, so its window is gone before the second fixture
            // is built and cannot compete for the focus.
            ScreenFixture f;
            prepare(f);
            f.engine->calls.clear();
            QTest::keyClick(f.window, Qt::Key(key));
            unfocused = outcome(f);
        }
        ScreenFixture f;
        prepare(f);
        QVERIFY(f.tabTo(control));
        f.engine->calls.clear();
        QTest::keyClick(f.window, Qt::Key(key));
        // The expected result is the other run's rather than a written one, so changing how far a
        // shortcut steps does not break this test; a key acting twice, or on the focused control
        // as well, does.
        QCOMPARE(outcome(f), unfocused);
    }

    void focusedSliderSteps_data()
    {
        QTest::addColumn<QString>("slider");
        QTest::addColumn<int>("key");
        // Volume after the key, or the seek it asks for.
        QTest::addColumn<double>("volume");
        // Positions are in microseconds. A tenth of 200 s is 20 s, so from 50 s Page Up asks for
        // 70 s, logged as "seek 70000000", and Page Down for 30 s.
        QTest::addColumn<QStringList>("seeks");
        // Volume starts at 0.8; the song is 200 s long, at 50 s.
        const QStringList none;
        QTest::newRow("volume up a tenth")
            << u"volumeSlider"_s << int(Qt::Key_PageUp) << 0.9 << none;
        QTest::newRow("volume down a tenth")
            << u"volumeSlider"_s << int(Qt::Key_PageDown) << 0.7 << none;
        QTest::newRow("volume off") << u"volumeSlider"_s << int(Qt::Key_Home) << 0.0 << none;
        QTest::newRow("volume full") << u"volumeSlider"_s << int(Qt::Key_End) << 1.0 << none;
        QTest::newRow("seek on a tenth")
            << u"seekSlider"_s << int(Qt::Key_PageUp) << 0.8 << QStringList{u"seek 70000000"_s};
        QTest::newRow("seek back a tenth")
            << u"seekSlider"_s << int(Qt::Key_PageDown) << 0.8 << QStringList{u"seek 30000000"_s};
        QTest::newRow("seek to the start")
            << u"seekSlider"_s << int(Qt::Key_Home) << 0.8 << QStringList{u"seek 0"_s};
        QTest::newRow("seek to the end")
            << u"seekSlider"_s << int(Qt::Key_End) << 0.8 << QStringList{u"seek 200000000"_s};
    }

    void focusedSliderSteps()
    {
        QFETCH(QString, slider);
        QFETCH(int, key);
        QFETCH(double, volume);
        QFETCH(QStringList, seeks);
        ScreenFixture f;
        f.engine->reportDuration(200'000'000);
        f.engine->reportPosition(50'000'000);
        // The slider has to show 50 / 200 = 0.25 before the key is sent, or the step would start
        // from an older level and ask for another position.
        QTRY_COMPARE(f.find(QStringLiteral("seekSlider"))->property("level").toDouble(), 0.25);
        QVERIFY(f.tabTo(slider));
        f.engine->calls.clear();
        QTest::keyClick(f.window, Qt::Key(key));
        // qFuzzyCompare is relative and does not work when one side is zero, as in the "volume
        // off" row; adding 1 to both sides avoids that.
        QVERIFY(qFuzzyCompare(1 + f.state->volume(), 1 + volume));
        // The whole list is compared, so a second seek fails a seek row and any seek at all fails
        // a volume row.
        QCOMPARE(f.engine->calls.filter(QStringLiteral("seek")), seeks);
        QVERIFY(!f.state->dragging());
    }

    // Bass is one stop, stepped by its keys, at every width: where the bars
    // do not fit it keeps its stop and its keys but shows nothing.
    void bassStepsByKeyAtEveryWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("barsShown");
        QTest::newRow("wide") << 1200 << true;
        QTest::newRow("narrow") << 760 << false;
    }

    void bassStepsByKeyAtEveryWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, barsShown);
        ScreenFixture f;
        f.window->resize(width, f.window->height());
        QQuickItem* bass = nullptr;
        // value(0) gives null for an empty list, so the wait goes on until the item is found.
        QTRY_VERIFY((bass = f.findAll(u"bassBars"_s).value(0)));
        // Retried because the layout may settle some time after the resize. Where the bars do not
        // fit, the item stays in place with no width.
        QTRY_COMPARE(bass->width() > 0, barsShown);
        QVERIFY(f.tabTo(u"bassBars"_s));
        QCOMPARE(f.window->activeFocusItem(), bass);
        // The steps build on one another, starting from 0: 1, 2, 10, 10, 9, 0, 0. The second Page
        // Up at 10 and the last Page Down at 0 show that both ends hold.
        const QList<std::pair<Qt::Key, int>> steps = {
            {Qt::Key_PageUp, 1},   {Qt::Key_PageUp, 2}, {Qt::Key_End, 10},    {Qt::Key_PageUp, 10},
            {Qt::Key_PageDown, 9}, {Qt::Key_Home, 0},   {Qt::Key_PageDown, 0}};
        for (const auto& [key, level] : steps) {
            QTest::keyClick(f.window, key);
            QCOMPARE(f.state->bass(), level);
            QCOMPARE(bass->property("value").toInt(), level);
        }
        // The arrows stay the window's: Up is the volume's, not the bass's.
        QTest::keyClick(f.window, Qt::Key_Up);
        QCOMPARE(f.state->bass(), 0);
        // Volume starts at 0.8 and one Up adds 0.05.
        QVERIFY(qFuzzyCompare(f.state->volume(), 0.85));
    }

    // A click never takes the keyboard focus: no ring, and Space still plays
    // and pauses rather than pressing what was clicked.
    void clickLeavesTheFocusWhereItWas_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QPointF>("at");
        const QPointF middle(-1, -1);
        QTest::newRow("shuffle") << u"shuffleButton"_s << middle;
        QTest::newRow("play") << u"playButton"_s << middle;
        QTest::newRow("like") << u"barLike"_s << middle;
        QTest::newRow("navigation") << u"navLiked"_s << middle;
        QTest::newRow("queue") << u"queueButton"_s << middle;
        QTest::newRow("volume") << u"volumeSlider"_s << QPointF(20, 8);
        QTest::newRow("seek") << u"seekSlider"_s << QPointF(300, 8);
    }

    void clickLeavesTheFocusWhereItWas()
    {
        QFETCH(QString, control);
        QFETCH(QPointF, at);
        ScreenFixture f;
        QQuickItem* before = f.window->activeFocusItem();
        f.click(f.find(control), at);
        QCOMPARE(f.window->activeFocusItem(), before);
        QCOMPARE(ringsShown(f).size(), 0);

        // Clicking the play button logs a call of its own, which must not be counted as the
        // Space's.
        f.engine->calls.clear();
        const QString shown = outcome(f);
        QTest::keyClick(f.window, Qt::Key_Space);
        // Had Space also pressed a clicked play button, there would be two toggles here.
        QCOMPARE(playToggles(*f.engine), 1);
        // Dropping everything before the first space leaves out the calls, which do differ; "play"
        // and "pause" contain no space, so the cut falls right after that field.
        QCOMPARE(outcome(f).section(QLatin1Char(' '), 1), shown.section(QLatin1Char(' '), 1));
    }

    // The heart is small: it takes presses a few pixels beyond its edges.
    void likeTakesPressesJustBeyondTheHeart_data()
    {
        QTest::addColumn<double>("dx");
        QTest::addColumn<double>("dy");
        QTest::newRow("left") << -5.0 << 0.0;
        QTest::newRow("right") << 5.0 << 0.0;
        QTest::newRow("above") << 0.0 << -5.0;
        QTest::newRow("below") << 0.0 << 5.0;
    }

    void likeTakesPressesJustBeyondTheHeart()
    {
        QFETCH(double, dx);
        QFETCH(double, dy);
        ScreenFixture f;
        QQuickItem* like = f.find(QStringLiteral("barLike"));
        QVERIFY(like);
        // The sign picks the edge and the size is the distance beyond it. With a width of 16 the
        // pixels run from 0 to 15: -5 gives x = -5, and 5 gives 16 + 5 - 1 = 20, five past the
        // last one. Zero means the middle.
        const double x = dx < 0 ? dx : dx > 0 ? like->width() + dx - 1 : like->width() / 2;
        const double y = dy < 0 ? dy : dy > 0 ? like->height() + dy - 1 : like->height() / 2;
        QTest::mouseClick(f.window, Qt::LeftButton, {}, like->mapToScene({x, y}).toPoint());
        QVERIFY(f.state->currentLiked());
        QCOMPARE(like->property("glyph").toString(), QStringLiteral("♥"));
    }
    // Tab walks the screen as it reads: the sidebar's column from the top,
    // then the main column from the search field down to the player bar,
    // then the queue panel when it is open; Shift+Tab walks it back.
    void tabFollowsReadingOrder_data()
    {
        QTest::addColumn<QString>("setUp");
        QTest::addColumn<QStringList>("extra");
        // The index in kHomeChain at which the extra stops go in. 6 is the place of trackList,
        // just after searchField; the size of the chain, 17, appends them at the end.
        QTest::addColumn<int>("after");

        QTest::newRow("home") << QString() << QStringList() << 0;
        QTest::newRow("a query typed") << u"query"_s << QStringList{u"clearSearch"_s} << 6;
        QTest::newRow("artist page")
            << u"artist"_s << QStringList{u"backToArtists"_s, u"artistSongs"_s} << 6;
        QTest::newRow("artists grid") << u"grid"_s << QStringList{u"artistGrid"_s} << 6;
        QTest::newRow("queue open") << u"queue"_s << QStringList{u"closeQueue"_s, u"queueList"_s}
                                    << int(std::size(kHomeChain));
    }

    void tabFollowsReadingOrder()
    {
        QFETCH(QString, setUp);
        QFETCH(QStringList, extra);
        QFETCH(int, after);
        ScreenFixture f;
        if (setUp == u"query")
            f.state->editQuery(u"a"_s);
        else if (setUp == u"artist")
            f.state->openArtist(f.songs.at(0).artist());
        else if (setUp == u"grid")
            f.state->setView(AppView::Artists);
        else if (setUp == u"queue")
            f.state->setShowQueue(true);
        QStringList expected;
        for (const char* name : kHomeChain)
            expected << QString::fromLatin1(name);
        // This relies on "after" being the index of trackList and must run before the inserts
        // shift it. The artist page then reads searchField, backToArtists, artistSongs,
        // seekSlider.
        if (setUp == u"artist" || setUp == u"grid")
            expected.removeAt(after); // the song list's one stop

        for (int i = 0; i < extra.size(); ++i)
            expected.insert(after + i, extra.at(i));

        // The name is noted after each key press, so the stop where the walk begins is not in the
        // list.
        const auto walk = [&f](Qt::Key key, qsizetype stops) {
            QStringList seen;
            for (qsizetype stop = 0; stop < stops; ++stop) {
                QTest::keyClick(f.window, key);
                seen << stopName(f.window->activeFocusItem());
            }
            return seen;
        };
        // One press more than there are stops, to show that Tab wraps round: with the 17 of the
        // home screen, the 18th lands on navHome again.
        const QStringList forward = walk(Qt::Key_Tab, expected.size() + 1);
        QCOMPARE(forward.mid(0, expected.size()), expected);
        QCOMPARE(forward.last(), expected.first());
        // This depends on the forward walk having ended on the first stop. The first Shift+Tab,
        // which Qt reports as Key_Backtab, therefore wraps to the last stop, and the walk ends on
        // the first, giving the expected list in reverse.
        QStringList backward = walk(Qt::Key_Backtab, expected.size());
        std::reverse(backward.begin(), backward.end());
        QCOMPARE(backward, expected);
    }
};

QTEST_MAIN(TestControlKeys)
#include "tst_controlkeys.moc"
