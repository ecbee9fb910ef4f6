// Lists and the artist grid operated from the keyboard, through the window
// as a keyboard sends keys: Tab reaches each as one stop, Page Up/Down and
// Home/End move the focused row, Return plays it, and the window's shortcuts
// keep their meaning while a list has the focus.
#include "views/FocusOrigin.h"
#include "views/ScreenFixture.h"

#include <QAccessible>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// These songs come first in the catalogue, so indices 0 to 29 are on this artist's page. The
// tables below rely on it: song 25 is expected on the page and song 50 is not.
constexpr int kBigBand = 30;

// One artist with a page longer than the view, then others, so that every
// list scrolls.
Deployment longCatalogue()
{
    // Both loops add 30 files, 60 in all, so the last catalogue index is 59. The order of the
    // files matters, because the tables use it as the songs' indices.
    QStringList files;
    for (int i = 1; i <= kBigBand; ++i)
        files.append(QStringLiteral("Big Band - Number %1.mp3").arg(i));
    // The whole-number division puts up to three tunes under one name: 1 and 2 go to Solo 0, 3 to
    // 5 to Solo 1, and 30 alone to Solo 10. That makes eleven more artists for the grid.
    for (int i = 1; i <= 30; ++i)
        files.append(QStringLiteral("Solo %1 - Tune %2 (Édit).mp3").arg(i / 3).arg(i));
    return {files, QStringLiteral("https://127.0.0.1:9/songs/"), {}};
}

// Unscoped, so that a value turns into an int for the tables' columns; the tests turn it back with
// Setting(setting).
enum Setting
{
    Home,
    Liked,
    Queue,
    ArtistPage,
    Artists,
};

// The catalogue songs 3, 5 and 40 are liked.
void arrange(ScreenFixture& screen, Setting setting)
{
    // toggleLike flips, so this must run once on a fresh screen: a second call would take the
    // three likes away again. In the liked list the three songs become rows 0, 1 and 2.
    for (int liked : {3, 5, 40})
        screen.state->toggleLike(screen.songs.at(liked).file());
    switch (setting) {
    case Home:
        break;
    case Liked:
        screen.state->setView(AppView::Liked);
        break;
    case Queue:
        screen.state->setShowQueue(true);
        break;
    case ArtistPage:
        screen.state->openArtist(QStringLiteral("Big Band"));
        break;
    case Artists:
        screen.state->setView(AppView::Artists);
        break;
    }
}

// The list is known here only as a QQuickItem, so its properties are read by name. A name that
// does not exist gives an invalid value, which toInt() turns into 0 and which then looks like the
// first row.
int currentRow(QQuickItem* list)
{
    return list->property("currentIndex").toInt();
}

// Gives null while the list has no current item; inSight() and ringOn() take that as false.
QQuickItem* currentItem(QQuickItem* list)
{
    return list->property("currentItem").value<QQuickItem*>();
}

QQuickItem* ring(QQuickItem* list)
{
    return ScreenFixture::childNamed(list, QStringLiteral("focusRing"));
}

// Position and size must both match, so a ring left behind on the former row fails. Each position
// is relative to the item's own parent, and equal numbers mean the same place only while ring and
// row share one.
bool ringOn(QQuickItem* list, QQuickItem* item)
{
    QQuickItem* shown = ring(list);
    return shown && shown->isVisible() && item && shown->position() == item->position() &&
           shown->size() == item->size();
}

// Wholly within the part of the list in sight.
bool inSight(QQuickItem* list, QQuickItem* item)
{
    // contentY is the content's coordinate at the top edge of the view. With contentY 100 and a
    // height of 300, the item must lie between 99.5 and 400.5; the half pixel allows for rounding.
    // An item cut off at either edge does not count.
    const double top = list->property("contentY").toDouble();
    return item && item->y() >= top - 0.5 &&
           item->y() + item->height() <= top + list->height() + 0.5;
}

// The text the engine records when a song is opened to play at once. The index is the song's place
// in the catalogue, not its row in the list shown.
QString openOf(const ScreenFixture& screen, int index)
{
    return QStringLiteral("open %1 play=1").arg(screen.songs.at(index).url());
}

} // namespace

// Each test builds its own ScreenFixture, so no likes, focus or loaded song pass from one case to
// the next. A test first sets the view and the song through the state, then moves the focus with
// tabTo() and sends keys to the window. What came of it is read in three places: the list's
// current row and ring, the calls the engine recorded, and the state. The calls are cleared after
// the setup, so that what remains was caused by the keys.
class TestListKeys : public QObject
{
    Q_OBJECT

private slots:
    void tabLandsOnThePlayingRowOrTheFirst_data()
    {
        QTest::addColumn<int>("setting");
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("playing");
        QTest::addColumn<int>("row");
        QTest::newRow("library") << int(Home) << u"libraryList"_s << 47 << 47;
        QTest::newRow("all tracks") << int(Home) << u"trackList"_s << 33 << 33;
        // The liked songs 3, 5 and 40 are rows 0, 1 and 2, so playing song 40 means row 2. A
        // catalogue index used as a row would miss.
        QTest::newRow("liked, playing song liked") << int(Liked) << u"trackList"_s << 40 << 2;
        // Song 4 is not among the liked ones, so there is no row to find and the place falls back
        // to the first.
        QTest::newRow("liked, playing song not liked") << int(Liked) << u"trackList"_s << 4 << 0;
        QTest::newRow("queue") << int(Queue) << u"queueList"_s << 20 << 20;
        QTest::newRow("artist page, playing song on it")
            << int(ArtistPage) << u"artistSongs"_s << 25 << 25;
        QTest::newRow("artist page, playing song elsewhere")
            << int(ArtistPage) << u"artistSongs"_s << 50 << 0;
        QTest::newRow("artists grid") << int(Artists) << u"artistGrid"_s << 25 << 0;
    }

    void tabLandsOnThePlayingRowOrTheFirst()
    {
        QFETCH(int, setting);
        QFETCH(QString, list);
        QFETCH(int, playing);
        QFETCH(int, row);
        ScreenFixture screen(longCatalogue());
        QVERIFY(screen.window);
        arrange(screen, Setting(setting));
        // The song has to be loaded before the Tab, since the row is chosen as the focus arrives.
        // The false loads it without starting it.
        screen.state->loadTrack(playing, false);
        screen.engine->calls.clear();

        QQuickItem* view = screen.tabTo(list);
        QVERIFY(view);
        QCOMPARE(currentRow(view), row);
        // Scrolling may need some turns of the event loop, so this check is tried again until it
        // holds, while the row above must be right at once.
        QTRY_VERIFY(inSight(view, currentItem(view)));
        QVERIFY(ringOn(view, currentItem(view)));
        // Arriving in a list must not load, play or change anything; the engine and the index are
        // both checked for that.
        QCOMPARE(screen.engine->calls, QStringList());
        QCOMPARE(screen.state->index(), playing);

        // Moving on takes the ring away with the focus.
        QTest::keyClick(screen.window, Qt::Key_Tab);
        QVERIFY(!view->hasActiveFocus());
        QVERIFY(!ring(view)->isVisible());
        // Coming back with Shift+Tab lands on the same row.
        QTest::keyClick(screen.window, Qt::Key_Tab, Qt::ShiftModifier);
        QVERIFY(view->hasActiveFocus());
        QCOMPARE(currentRow(view), row);
        QVERIFY(ringOn(view, currentItem(view)));
    }

    void keysMoveTheFocusedRow_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("to");
        const int last = 59;
        // Both lists show the whole catalogue here, so a row number is also a catalogue index.
        // That is what lets the test choose its starting row by loading a song.
        for (const QString& list : {u"trackList"_s, u"libraryList"_s}) {
            // Starts a table row with the list's name in its title and as its first column; the
            // caller streams the other three. The reference in the return type is needed, as
            // QTestData cannot be copied.
            const auto row = [&list](const char* name) -> QTestData& {
                return QTest::addRow("%s, %s", qPrintable(list), name) << list;
            };
            // In these lists the page keys step by one row and not by a screenful: 7 goes to 8.
            row("page down") << 7 << int(Qt::Key_PageDown) << 8;
            row("page up") << 7 << int(Qt::Key_PageUp) << 6;
            row("page up at the first") << 0 << int(Qt::Key_PageUp) << 0;
            row("page down at the last") << last << int(Qt::Key_PageDown) << last;
            row("page down out of sight") << 9 << int(Qt::Key_PageDown) << 10;
            row("home") << 40 << int(Qt::Key_Home) << 0;
            row("end") << 2 << int(Qt::Key_End) << last;
        }
    }

    void keysMoveTheFocusedRow()
    {
        QFETCH(QString, list);
        QFETCH(int, from);
        QFETCH(int, key);
        QFETCH(int, to);
        ScreenFixture screen(longCatalogue());
        QVERIFY(screen.window);
        // This sets the starting row: Tab lands on the playing song, so loading song 40 makes the
        // list start at row 40.
        screen.state->loadTrack(from, false);
        screen.engine->calls.clear();
        QQuickItem* view = screen.tabTo(list);
        QVERIFY(view);
        QCOMPARE(currentRow(view), from);

        QTest::keyClick(screen.window, Qt::Key(key));
        QCOMPARE(currentRow(view), to);
        QTRY_VERIFY(inSight(view, currentItem(view)));
        QVERIFY(ringOn(view, currentItem(view)));
        QVERIFY(view->hasActiveFocus());
        // Only the keyboard's place moved.
        QCOMPARE(screen.engine->calls, QStringList());
        // The playing song is still the one loaded at the start, even where the current row is now
        // far from it, as after End from row 2 to row 59.
        QCOMPARE(screen.state->index(), from);
    }

    void returnPlaysTheFocusedRowOnce_data()
    {
        QTest::addColumn<int>("setting");
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("song"); // two rows below the first
        QTest::newRow("all tracks, return")
            << int(Home) << u"trackList"_s << int(Qt::Key_Return) << 2;
        QTest::newRow("all tracks, enter")
            << int(Home) << u"trackList"_s << int(Qt::Key_Enter) << 2;
        // Here row and song differ: the third liked row holds song 40. Playing the row number
        // itself would open song 2.
        QTest::newRow("liked") << int(Liked) << u"trackList"_s << int(Qt::Key_Return) << 40;
        QTest::newRow("library") << int(Home) << u"libraryList"_s << int(Qt::Key_Enter) << 2;
        QTest::newRow("queue") << int(Queue) << u"queueList"_s << int(Qt::Key_Return) << 2;
        QTest::newRow("artist page")
            << int(ArtistPage) << u"artistSongs"_s << int(Qt::Key_Return) << 2;
    }

    void returnPlaysTheFocusedRowOnce()
    {
        QFETCH(int, setting);
        QFETCH(QString, list);
        QFETCH(int, key);
        QFETCH(int, song);
        ScreenFixture screen(longCatalogue());
        QVERIFY(screen.window);
        arrange(screen, Setting(setting));
        screen.engine->calls.clear();
        QQuickItem* view = screen.tabTo(list);
        QVERIFY(view);
        // The table's songs are counted from here: two steps from row 0 give row 2, which in the
        // liked list is already the last.
        QCOMPARE(currentRow(view), 0);
        QTest::keyClick(screen.window, Qt::Key_PageDown);
        QTest::keyClick(screen.window, Qt::Key_PageDown);

        QTest::keyClick(screen.window, Qt::Key(key));
        // The whole list of calls is compared, so a key that both the row and the window answered,
        // opening the song twice or adding a play, would fail.
        QCOMPARE(screen.engine->calls, QStringList{openOf(screen, song)});
        QCOMPARE(screen.state->index(), song);
        QVERIFY(view->hasActiveFocus());
    }

    void shortcutsKeepTheirMeaningInAFocusedList_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<int>("index");
        // Song 20 is loaded, paused, volume 80; the list's place is row 4.
        const Catalogue songs(longCatalogue());
        // The single call expected when a neighbouring song is opened to play at once. The lambda
        // refers to the local catalogue, so it may only be used while this function runs.
        const auto open = [&songs](int index) {
            return QStringList{QStringLiteral("open %1 play=1").arg(songs.at(index).url())};
        };
        QTest::newRow("space") << int(Qt::Key_Space) << QStringList{u"play"_s} << 20;
        // Next and previous count from the loaded song and not from the list's place: 21 and 19,
        // where the row would have given 5 and 3.
        QTest::newRow("right") << int(Qt::Key_Right) << open(21) << 21;
        QTest::newRow("left") << int(Qt::Key_Left) << open(19) << 19;
        // Up and Down belong to the volume, in steps of 5, even while a list has the focus. This
        // is why rows are moved with the page keys.
        QTest::newRow("up") << int(Qt::Key_Up) << QStringList{u"volume 85"_s} << 20;
        QTest::newRow("down") << int(Qt::Key_Down) << QStringList{u"volume 75"_s} << 20;
    }

    void shortcutsKeepTheirMeaningInAFocusedList()
    {
        QFETCH(int, key);
        QFETCH(QStringList, calls);
        QFETCH(int, index);
        ScreenFixture screen(longCatalogue());
        QVERIFY(screen.window);
        QQuickItem* view = screen.tabTo(u"trackList"_s);
        QVERIFY(view);
        for (int step = 0; step < 4; ++step)
            QTest::keyClick(screen.window, Qt::Key_PageDown);
        // Loaded only after the list was entered, so that the two places differ: the list stays at
        // row 4 while song 20 is current. Loaded earlier, Tab would have landed on row 20 and a
        // key acting on the wrong one could go unnoticed.
        screen.state->loadTrack(20, false);
        screen.engine->calls.clear();
        const double contentY = view->property("contentY").toDouble();

        QTest::keyClick(screen.window, Qt::Key(key));
        QCOMPARE(screen.engine->calls, calls);
        QCOMPARE(screen.state->index(), index);
        // The list neither moved nor played its row.
        QCOMPARE(currentRow(view), 4);
        QCOMPARE(view->property("contentY").toDouble(), contentY);
        QVERIFY(view->hasActiveFocus());
    }

    // Goes one full round: across the grid, into an artist's page and back to the grid. The steps
    // build on each other, so their order cannot be changed.
    void returnOnATileOpensItsArtist()
    {
        ScreenFixture screen(longCatalogue());
        QVERIFY(screen.window);
        arrange(screen, Artists);
        QQuickItem* grid = screen.tabTo(u"artistGrid"_s);
        QVERIFY(grid);
        QCOMPARE(currentRow(grid), 0);
        QVERIFY(ringOn(grid, currentItem(grid)));

        QTest::keyClick(screen.window, Qt::Key_End);
        // The number of tiles is the number of artists, so it is asked of the grid and not worked
        // out from the 60 songs.
        const int last = grid->property("count").toInt() - 1;
        QCOMPARE(currentRow(grid), last);
        QTRY_VERIFY(inSight(grid, currentItem(grid)));
        QTest::keyClick(screen.window, Qt::Key_PageUp);
        QCOMPARE(currentRow(grid), last - 1);
        QTest::keyClick(screen.window, Qt::Key_Home);
        QCOMPARE(currentRow(grid), 0);
        // Moves to the second tile. Since a grid entered afresh starts at the first, the check
        // after coming back can only pass if the opened tile was remembered.
        QTest::keyClick(screen.window, Qt::Key_PageDown);
        // Read before Return changes the view, as the tile may not outlive it. Later checks
        // compare this name and not the item.
        const QString name = currentItem(grid)->property("name").toString();
        QVERIFY(!name.isEmpty());

        QTest::keyClick(screen.window, Qt::Key_Return);
        QCOMPARE(screen.state->view(), AppView::ArtistDetail);
        QCOMPARE(screen.state->artist(), name);

        // The keyboard goes on at the page's first song, ring shown, rather
        // than starting over at the top of the window.
        QQuickItem* songs = nullptr;
        // The search is repeated until the page exists, and the assignment keeps the item it found
        // for the lines that follow.
        QTRY_VERIFY((songs = screen.find(u"artistSongs"_s)));
        QTRY_VERIFY(songs->hasActiveFocus());
        QCOMPARE(currentRow(songs), 0);
        // The focus has to be on the row itself. hasActiveFocus() on the list is not enough to
        // show that, as a focus scope also has it while something inside it does.
        QCOMPARE(screen.window->activeFocusItem(), currentItem(songs));
        QVERIFY(ringOn(songs, currentItem(songs)));
        QTest::keyClick(screen.window, Qt::Key_PageDown);
        QCOMPARE(currentRow(songs), 1);

        // Shift+Tab to the back control and Return: the grid has the keyboard
        // again, on the tile that was opened.
        QTest::keyClick(screen.window, Qt::Key_Backtab);
        QCOMPARE(screen.window->activeFocusItem()->objectName(), u"backToArtists"_s);
        QTest::keyClick(screen.window, Qt::Key_Return);
        QCOMPARE(screen.state->view(), AppView::Artists);
        // The grid is looked up anew, because the pointer from before the artist's page opened may
        // no longer be the one shown.
        QTRY_VERIFY((grid = screen.find(u"artistGrid"_s)));
        QTRY_VERIFY(grid->hasActiveFocus());
        QCOMPARE(currentItem(grid)->property("name").toString(), name);
        QCOMPARE(screen.window->activeFocusItem(), currentItem(grid));
        QVERIFY(ringOn(grid, currentItem(grid)));
    }

    // L likes and unlikes the song of the focused row, in the lists whose
    // rows have a heart; it is no key anywhere else.
    void lLikesTheFocusedRowsSong_data()
    {
        QTest::addColumn<int>("setting");
        QTest::addColumn<QString>("list");
        QTest::addColumn<bool>("likes");
        QTest::newRow("home") << int(Home) << u"trackList"_s << true;
        QTest::newRow("artist page") << int(ArtistPage) << u"artistSongs"_s << true;
        QTest::newRow("queue: no hearts") << int(Queue) << u"queueList"_s << false;
        QTest::newRow("library: no hearts") << int(Home) << u"libraryList"_s << false;
    }

    void lLikesTheFocusedRowsSong()
    {
        QFETCH(int, setting);
        QFETCH(QString, list);
        QFETCH(bool, likes);
        ScreenFixture screen(longCatalogue());
        QVERIFY(screen.window);
        arrange(screen, Setting(setting));
        QQuickItem* view = screen.tabTo(list);
        QVERIFY(view);
        QTest::keyClick(screen.window, Qt::Key_PageDown);
        // This item is used to the end of the test, so it must survive the like changing. It does
        // in the lists of the table; the liked view is not among them, as unliking there takes the
        // row away.
        QQuickItem* row = currentItem(view);
        const QString file = row->property("file").toString();
        const QStringList before = screen.state->liked();
        const QString title = row->property("title").toString();
        // Asks the accessibility layer afresh at each call, so every check reads the name as it is
        // at that moment.
        const auto spoken = [row] {
            return QAccessible::queryAccessibleInterface(row)->text(QAccessible::Name);
        };
        screen.engine->calls.clear();

        QTest::keyClick(screen.window, Qt::Key_L);
        // Where L works, the like must be the opposite of what it was; where it does not, the
        // same. For a song not liked before, true != false expects a like and false != false
        // expects none.
        QCOMPARE(screen.state->isLiked(file), likes != before.contains(file));
        if (!likes)
            return;
        // The row's name, which a screen reader reads again as it changes,
        // names the song and says it is liked now.
        QVERIFY2(spoken().startsWith(title + u", "_s), qPrintable(spoken()));
        QCOMPARE(spoken().endsWith(u", liked"_s), screen.state->isLiked(file));
        QTest::keyClick(screen.window, Qt::Key_L);
        QCOMPARE(spoken().endsWith(u", liked"_s), screen.state->isLiked(file));
        // The second press undoes the first, and the whole list is compared, so the other likes
        // must be there still, in their old order.
        QCOMPARE(screen.state->liked(), before);
        // Nothing played, and the keyboard stayed on the row.
        QCOMPARE(screen.window->activeFocusItem(), row);
        // Only opened songs are counted; other calls the engine may have recorded do not matter
        // here.
        QCOMPARE(screen.engine->calls.filter(u"open"_s).size(), 0);
    }

    void aClickShowsNoRing()
    {
        ScreenFixture screen(longCatalogue());
        QVERIFY(screen.window);
        QQuickItem* view = screen.find(u"trackList"_s);
        // A point inside the row but off its heart, which would like the song and not load it.
        screen.click(screen.row(3), {80, 20});
        QCOMPARE(screen.state->index(), 3);
        QVERIFY(!view->hasActiveFocus());
        QVERIFY(!ring(view)->isVisible());

        // Reached by Tab, then clicked: the ring goes, and Space still only
        // plays and pauses.
        QVERIFY(screen.tabTo(u"trackList"_s));
        QVERIFY(ring(view)->isVisible());
        screen.click(screen.row(5), {80, 20});
        QCOMPARE(screen.state->index(), 5);
        QVERIFY(!ring(view)->isVisible());
        screen.engine->calls.clear();
        QTest::keyClick(screen.window, Qt::Key_Space);
        // The call is play and not pause, as nothing in this test has reported the song as
        // playing.
        QCOMPARE(screen.engine->calls, QStringList{u"play"_s});
        QCOMPARE(screen.state->index(), 5);

        // A tile clicked opens its artist with no ring anywhere.
        screen.state->setView(AppView::Artists);
        QQuickItem* grid = nullptr;
        QTRY_VERIFY((grid = screen.find(u"artistGrid"_s)));
        QQuickItem* tile = screen.find(u"artistTile"_s);
        // Kept before the click, since the click leaves the grid for the artist's page.
        const QString name = tile->property("name").toString();
        screen.click(tile);
        QCOMPARE(screen.state->artist(), name);
        QVERIFY(screen.findAll(u"focusRing"_s).isEmpty());

        // Every list and grid shown so far learns where the focus came from
        // from one watch of the window's events.
        QCOMPARE(screen.window->findChildren<FocusOrigin*>().size(), 1);
    }
};

// Unlike the list cursor's tests, these need an application object, for the window and its events.
QTEST_MAIN(TestListKeys)
#include "tst_listkeys.moc"
