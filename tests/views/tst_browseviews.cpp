// Browsing on the real screen: sidebar, search field, artists grid and page,
// queue panel, driven by clicks and keys.
#include "views/ScreenFixture.h"

#include <QTest>

#include <algorithm>

namespace {

// activeNavButtons() joins names in this order.
const QStringList kNavButtons{
    QStringLiteral("navHome"),
    QStringLiteral("navSearch"),
    QStringLiteral("navLiked"),
    QStringLiteral("navArtists"),
};

// The built rows of a list or grid, top to bottom and left to right.
QList<QQuickItem*> rowsOf(QQuickItem* view)
{
    QList<QQuickItem*> rows;
    // A view that find() did not return gives an empty list, so a QTRY_ check on the size can poll
    // until the view is there.
    if (!view)
        return rows;
    // A list or grid puts its delegates under its content item, not directly under itself. Views
    // build delegates as they need them, so rows far out of sight may be missing.
    const auto content = view->property("contentItem").value<QQuickItem*>();
    for (QQuickItem* child : content->childItems()) {
        // The content item can hold other children too, so a row is told by a property:
        // catalogueIndex for a song, initials for an artist tile.
        if (child->isVisible() && child->property("catalogueIndex").isValid())
            rows.append(child);
        else if (child->isVisible() && child->property("initials").isValid())
            rows.append(child);
    }
    // Child order is not screen order, so rows are sorted by y and, within a line of the grid, by
    // x.
    std::sort(rows.begin(), rows.end(), [](QQuickItem* a, QQuickItem* b) {
        return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x();
    });
    return rows;
}

} // namespace

class TestBrowseViews : public QObject
{
    Q_OBJECT

private:
    // Made by init() and deleted by cleanup() around each test function and each of its data rows,
    // so no view, query or engine call carries over.
    ScreenFixture* f = nullptr;

    // Gives an empty string when no button is lit and a comma between names when several are.
    // Comparing with one name therefore also proves that the others are unlit.
    QString activeNavButtons() const
    {
        QStringList active;
        for (const QString& name : kNavButtons) {
            QQuickItem* button = f->find(name);
            if (button && button->property("active").toBool())
                active.append(name);
        }
        return active.join(QLatin1Char(','));
    }

    // The field must be visible, since find() passes over hidden items and its result is used
    // unchecked.
    QString fieldText() const
    {
        return f->find(QStringLiteral("searchField"))->property("text").toString();
    }

    // find() ignores hidden items, so a clear control that exists but is hidden counts as not
    // shown.
    bool clearShown() const { return f->find(QStringLiteral("clearSearch")) != nullptr; }

    void typeInField(const char* text)
    {
        // The click gives the field the focus. The text then goes in key by key, and the query
        // changes with each letter as it would for a user.
        f->click(QStringLiteral("searchField"));
        for (const char* c = text; *c; ++c)
            QTest::keyClick(f->window, *c);
    }

    // The match is exact, letter case included, as the catalogue has both "Beta Band" and "beta
    // band". Null while the grid or the tile is not built.
    QQuickItem* tileOf(const QString& name) const
    {
        const QList<QQuickItem*> tiles = rowsOf(f->find(QStringLiteral("artistGrid")));
        const auto tile = std::find_if(tiles.cbegin(), tiles.cend(), [&](QQuickItem* t) {
            return t->property("name").toString() == name;
        });
        return tile != tiles.cend() ? *tile : nullptr;
    }

    void openArtistTile(const QString& name)
    {
        f->click(QStringLiteral("navArtists"));
        QQuickItem* tile = nullptr;
        // The grid may be built only after the click has been handled, so the tile is polled for.
        // A timeout returns from this helper alone; callers must check whether the test has
        // failed.
        QTRY_VERIFY((tile = tileOf(name)));
        f->click(tile);
    }

private slots:
    void init()
    {
        f = new ScreenFixture(ScreenFixture::browsingDeployment());
        // Without an exposed window the test fails here, and Qt Test does not go on to run its
        // function.
        QVERIFY(f->window);
    }

    void cleanup()
    {
        delete f;
        f = nullptr;
    }

    void startsHomeWithTheLibrary()
    {
        QCOMPARE(f->state->view(), AppView::Home);
        QCOMPARE(activeNavButtons(), QStringLiteral("navHome"));
        QCOMPARE(f->find(QStringLiteral("librarySize"))->property("text").toString(),
                 QStringLiteral("8"));
        const QList<QQuickItem*> rows = rowsOf(f->find(QStringLiteral("libraryList")));
        QCOMPARE(rows.size(), 8);
        // The first song is current from the start, but its marker is still the number because the
        // engine has not reported that it plays.
        QVERIFY(rows.first()->property("current").toBool());
        QCOMPARE(rows.first()->property("marker").toString(), QStringLiteral("1"));
        QVERIFY(f->find(QStringLiteral("glitchLogo")));
        QVERIFY(f->find(QStringLiteral("recDot")));
        QVERIFY(f->find(QStringLiteral("recDot"))->x() >
                f->find(QStringLiteral("glitchLogo"))->x());
        QVERIFY(!clearShown());
    }

    void navButtonsSwitchViews_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("view");
        QTest::newRow("home") << QStringLiteral("navHome") << int(AppView::Home);
        QTest::newRow("search") << QStringLiteral("navSearch") << int(AppView::Search);
        QTest::newRow("liked") << QStringLiteral("navLiked") << int(AppView::Liked);
        QTest::newRow("artists") << QStringLiteral("navArtists") << int(AppView::Artists);
    }

    void navButtonsSwitchViews()
    {
        QFETCH(QString, button);
        QFETCH(int, view);
        // From the artist page, where no button is lit.
        f->state->openArtist(QStringLiteral("Xyz"));
        // openArtist() changes the state directly, so the check polls until the buttons follow.
        QTRY_COMPARE(activeNavButtons(), QString());
        f->click(button);
        QCOMPARE(int(f->state->view()), view);
        QCOMPARE(activeNavButtons(), button);
        // The single open call is the one made at start for the first song; switching views must
        // add none.
        QVERIFY(f->engine->calls.filter(QStringLiteral("open")).size() == 1);
        QCOMPARE(f->state->index(), 0);
    }

    // Leaving for another view keeps both the query and the field's text, so the search button
    // returns to the same results.
    void searchButtonKeepsTheQuery()
    {
        typeInField("band");
        f->click(QStringLiteral("navLiked"));
        QCOMPARE(f->state->view(), AppView::Liked);
        QCOMPARE(fieldText(), QStringLiteral("band"));
        QVERIFY(clearShown());
        f->click(QStringLiteral("navSearch"));
        QCOMPARE(f->state->view(), AppView::Search);
        QCOMPARE(f->state->query(), QStringLiteral("band"));
        QCOMPARE(fieldText(), QStringLiteral("band"));
    }

    void homeButtonEmptiesTheField()
    {
        typeInField("lonely");
        // Goes through another view first, so that Home is pressed from somewhere other than the
        // search that typing opened.
        f->click(QStringLiteral("navArtists"));
        f->click(QStringLiteral("navHome"));
        QCOMPARE(f->state->view(), AppView::Home);
        QCOMPARE(f->state->query(), QString());
        QCOMPARE(fieldText(), QString());
        QVERIFY(!clearShown());
    }

    void typingSwitchesToSearch_data()
    {
        QTest::addColumn<int>("from");
        QTest::newRow("home") << int(AppView::Home);
        QTest::newRow("liked") << int(AppView::Liked);
        QTest::newRow("artists") << int(AppView::Artists);
        QTest::newRow("artist page") << int(AppView::ArtistDetail);
    }

    void typingSwitchesToSearch()
    {
        QFETCH(int, from);
        // The artist page needs an artist as well as the view; setView() alone would show it
        // empty.
        if (from == AppView::ArtistDetail)
            f->state->openArtist(QStringLiteral("Xyz"));
        else
            f->state->setView(AppView::Value(from));
        // A single letter is enough to switch, and the query keeps its case.
        typeInField("B");
        QCOMPARE(f->state->view(), AppView::Search);
        QCOMPARE(f->state->query(), QStringLiteral("B"));
        QCOMPARE(activeNavButtons(), QStringLiteral("navSearch"));
        QVERIFY(clearShown());
    }

    void deletingTheOneLetterReturnsHome()
    {
        typeInField("x");
        QCOMPARE(f->state->view(), AppView::Search);
        // Removing the last letter empties the query while the search view is open, and that leads
        // back to Home.
        QTest::keyClick(f->window, Qt::Key_Backspace);
        QCOMPARE(f->state->view(), AppView::Home);
        QCOMPARE(activeNavButtons(), QStringLiteral("navHome"));
        QVERIFY(!clearShown());
    }

    // Here the query goes from "band" to empty in one change, with no other query in between, so
    // the Liked view stays. Deleting the letters one at a time ends differently; see the next
    // test.
    void selectAllDeleteKeepsTheLikedView()
    {
        typeInField("band");
        f->click(QStringLiteral("navLiked"));
        f->click(QStringLiteral("searchField"));
        // Selecting everything makes the Delete key a single edit.
        QTest::keyClick(f->window, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(f->window, Qt::Key_Delete);
        QCOMPARE(fieldText(), QString());
        QCOMPARE(f->state->query(), QString());
        QCOMPARE(f->state->view(), AppView::Liked);
        QVERIFY(!clearShown());
    }

    // From "ab" the first Backspace leaves "a", a query that is not empty, which switches from
    // Liked to Search. The second empties it while in Search, which goes Home.
    void deletingLetterByLetterLeavesTheLikedView()
    {
        typeInField("ab");
        f->click(QStringLiteral("navLiked"));
        f->click(QStringLiteral("searchField"));
        // The click may put the cursor anywhere in the text; End makes sure that Backspace takes
        // the last letter.
        QTest::keyClick(f->window, Qt::Key_End);
        QTest::keyClick(f->window, Qt::Key_Backspace);
        QCOMPARE(f->state->query(), QStringLiteral("a"));
        QCOMPARE(f->state->view(), AppView::Search);
        QTest::keyClick(f->window, Qt::Key_Backspace);
        QCOMPARE(f->state->query(), QString());
        QCOMPARE(f->state->view(), AppView::Home);
    }

    void clearControlReturnsHome()
    {
        typeInField("one");
        QVERIFY(clearShown());
        // Has the same result as deleting the text by hand in the search view: empty query, empty
        // field, Home.
        f->click(QStringLiteral("clearSearch"));
        QCOMPARE(f->state->view(), AppView::Home);
        QCOMPARE(f->state->query(), QString());
        QCOMPARE(fieldText(), QString());
        QVERIFY(!clearShown());
        // Typing again starts a new query from the emptied field.
        typeInField("t");
        QCOMPARE(f->state->query(), QStringLiteral("t"));
    }

    // The numbers are positions in browsingDeployment(). Artists that differ in letter case have
    // separate pages, and songs without an artist share one.
    void artistPageListsTheArtistsSongs_data()
    {
        QTest::addColumn<QString>("artist");
        QTest::addColumn<QList<int>>("songs");
        QTest::newRow("two apart") << QStringLiteral("Beta Band") << QList<int>{0, 5};
        QTest::newRow("same letters, other case") << QStringLiteral("beta band") << QList<int>{2};
        QTest::newRow("no artist in the entries")
            << QStringLiteral("TAVRO FM") << QList<int>{1, 4, 7};
        QTest::newRow("one song") << QStringLiteral("Xyz") << QList<int>{6};
    }

    void artistPageListsTheArtistsSongs()
    {
        QFETCH(QString, artist);
        QFETCH(QList<int>, songs);
        openArtistTile(artist);
        // A failed check inside openArtistTile() ends only that helper, so the test has to stop
        // itself here.
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(f->state->view(), AppView::ArtistDetail);
        QCOMPARE(f->state->artist(), artist);
        QCOMPARE(activeNavButtons(), QString());
        QCOMPARE(f->find(QStringLiteral("artistName"))->property("text").toString(), artist);
        QCOMPARE(f->find(QStringLiteral("artistTrackCount"))->property("text").toString(),
                 QStringLiteral("%1 TRACKS").arg(songs.size()));

        QList<QQuickItem*> rows;
        // The list is looked up again at each try, as the page may not be built yet when the click
        // returns.
        QTRY_COMPARE((rows = rowsOf(f->find(QStringLiteral("artistSongs")))).size(), songs.size());
        for (int i = 0; i < rows.size(); ++i) {
            QCOMPARE(rows.at(i)->property("catalogueIndex").toInt(), songs.at(i));
            // The marker counts within the page, not the catalogue: songs 0 and 5 of "Beta Band"
            // are marked 1 and 2.
            QCOMPARE(rows.at(i)->property("marker").toString(), QString::number(i + 1));
        }
        // Opening an artist never touches playback.
        QCOMPARE(f->engine->calls.filter(QStringLiteral("open")).size(), 1);

        f->click(f->find(QStringLiteral("backToArtists")));
        QCOMPARE(f->state->view(), AppView::Artists);
        // Going back changes the view but leaves the artist set in the state.
        QCOMPARE(f->state->artist(), artist);
    }

    void tilesShowInitialsNameAndCount()
    {
        f->click(QStringLiteral("navArtists"));
        QList<QQuickItem*> tiles;
        QTRY_COMPARE((tiles = rowsOf(f->find(QStringLiteral("artistGrid")))).size(), 5);
        QCOMPARE(f->find(QStringLiteral("artistCount"))->property("text").toString(),
                 QStringLiteral("5 ARTISTS"));
        // Third in reading order, after "Artist Name" and "Beta Band", because the artists are
        // sorted with capitals first.
        QCOMPARE(tiles.at(2)->property("name").toString(), QStringLiteral("TAVRO FM"));
        QCOMPARE(tiles.at(2)->property("initials").toString(), QStringLiteral("TF"));
        // Looks for the drawn text itself; the properties checked above would be right even if the
        // tile did not show them.
        QVERIFY(f->textItem(QStringLiteral("3 tracks")));
        QVERIFY(f->textItem(QStringLiteral("TF")));
    }

    void gridFillsItsRows_data()
    {
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<int>("columns");
        // A window of 760 leaves the grid 482, the width of the like-named row in the TileGrid
        // test: three tiles of 154 with two gaps of 10.
        QTest::newRow("760") << 760 << 3;
        QTest::newRow("900") << 900 << 4;
        QTest::newRow("1200") << 1200 << 6;
    }

    void gridFillsItsRows()
    {
        QFETCH(int, windowWidth);
        QFETCH(int, columns);
        f->window->setWidth(windowWidth);
        f->click(QStringLiteral("navArtists"));
        QQuickItem* view = nullptr;
        QTRY_VERIFY((view = f->find(QStringLiteral("artistGrid"))));
        // Looked up through the object tree, as findAll() and its kin walk visual items only.
        const auto* grid = view->parentItem()->findChild<QObject*>(QStringLiteral("tileGrid"));
        QVERIFY(grid);
        QTRY_COMPARE(grid->property("columns").toInt(), columns);

        QList<QQuickItem*> tiles;
        QTRY_COMPARE((tiles = rowsOf(f->find(QStringLiteral("artistGrid")))).size(), 5);
        // Tiles of the first row lie at y 0, so counting them gives the columns really laid out,
        // not just those worked out.
        const int firstRow = int(
            std::count_if(tiles.cbegin(), tiles.cend(), [](QQuickItem* t) { return t->y() == 0; }));
        // With 6 columns there are still only five artists, so the first row holds 5 tiles.
        QCOMPARE(firstRow, qMin(columns, 5));
        // Six columns leave a free place at the end of the row, and then no tile reaches the right
        // edge.
        if (columns <= 5) {
            // The last tile of a full row ends at the grid's right edge.
            QQuickItem* last = tiles.at(columns - 1);
            QCOMPARE(last->x() + last->width(), grid->property("availableWidth").toDouble());
        }
        QCOMPARE(tiles.first()->height(), tiles.first()->width() / 0.9);
    }

    void artistPageWithoutArtistIsEmpty()
    {
        // Sets the view without ever opening an artist, so there is no name to show; the page must
        // leave out its heading, back control and song list.
        f->state->setView(AppView::ArtistDetail);
        QTRY_VERIFY(!f->find(QStringLiteral("artistName")));
        QVERIFY(!f->find(QStringLiteral("backToArtists")));
        QVERIFY(!f->find(QStringLiteral("artistSongs")));
    }

    void queuePanelSlidesAndNeverCoversThePlayerBar()
    {
        // Hidden items are included because the closed panel, and the control inside it, are not
        // visible at this point.
        const QList<QQuickItem*> close = f->findAll(QStringLiteral("closeQueue"), false);
        QVERIFY(!close.isEmpty());
        QQuickItem* panel = close.first()->parentItem();
        // The panel is told by its width of 270: the search climbs from the close control until an
        // ancestor has it, and ends at null if none does.
        while (panel && panel->width() != 270)
            panel = panel->parentItem();
        QVERIFY(panel);
        const QQuickItem* root = f->window->contentItem();
        // Closed, the panel starts 10 beyond the window's right edge.
        QCOMPARE(panel->mapToItem(root, QPointF()).x(), root->width() + 10);
        QVERIFY(!panel->isVisible()); // out of sight, out of every frame
        // The panel ends 84 above the bottom, which keeps the player bar free; the same is checked
        // again when it is open.
        QCOMPARE(panel->y() + panel->height(), root->height() - 84);

        f->state->setShowQueue(true);
        // The panel slides in, so its place is polled until it lies fully inside the window.
        QTRY_COMPARE(panel->mapToItem(root, QPointF()).x(), root->width() - 270);
        QCOMPARE(panel->y(), 0.0);
        QCOMPARE(panel->y() + panel->height(), root->height() - 84);

        f->click(QStringLiteral("closeQueue"));
        // The state changes with the click, while the panel still has to slide out and hide; those
        // two are polled.
        QVERIFY(!f->state->showQueue());
        QTRY_COMPARE(panel->mapToItem(root, QPointF()).x(), root->width() + 10);
        QTRY_VERIFY(!panel->isVisible());
    }

    void queueRowClickPlaysAndKeepsThePanelOpen()
    {
        f->state->setShowQueue(true);
        QQuickItem* list = f->find(QStringLiteral("queueList"));
        // Waits for the slide to end, so that the click below lands where the row then is. The
        // list starts 1 inside the panel's left edge.
        QTRY_COMPARE(list->mapToItem(f->window->contentItem(), QPointF()).x(),
                     f->window->contentItem()->width() - 270 + 1);
        QList<QQuickItem*> rows = rowsOf(list);
        QCOMPARE(rows.size(), 8);
        // The queue marks its current row with the play sign even before the engine reports
        // playing, unlike the library list.
        QCOMPARE(rows.first()->property("marker").toString(), QStringLiteral("▶"));
        QCOMPARE(rows.at(4)->property("marker").toString(), QStringLiteral("5"));

        f->click(rows.at(4));
        QCOMPARE(f->state->index(), 4);
        QVERIFY(f->state->showQueue());
        QVERIFY(f->engine->calls.last().startsWith(QStringLiteral("open ")));
        // A click on a row opens the song and plays it at once.
        QVERIFY(f->engine->calls.last().endsWith(QStringLiteral("play=1")));
        // The same row items are read again: the sign has moved to the clicked row and the first
        // is back to its number.
        QCOMPARE(rows.at(4)->property("marker").toString(), QStringLiteral("▶"));
        QCOMPARE(rows.first()->property("marker").toString(), QStringLiteral("1"));
    }

    void queueKeepsItsScrollWhileClosed()
    {
        // A low window makes the eight rows taller than the list, so there is something to scroll.
        f->window->setHeight(480);
        f->state->setShowQueue(true);
        QQuickItem* list = f->find(QStringLiteral("queueList"));
        QTRY_COMPARE(list->mapToItem(f->window->contentItem(), QPointF()).x(),
                     f->window->contentItem()->width() - 270 + 1);
        // Makes sure that 30 is a position the list can really scroll to; otherwise the final
        // comparison would prove little.
        QVERIFY(list->property("contentHeight").toDouble() > list->height() + 30);
        list->setProperty("contentY", 30.0);
        f->click(QStringLiteral("closeQueue"));
        // Waits until the panel is fully out, so the scroll position has to outlast the whole
        // closing and not just its beginning. The list item is used throughout, so closing must
        // hide it and not destroy it.
        QTRY_COMPARE(list->mapToItem(f->window->contentItem(), QPointF()).x(),
                     f->window->contentItem()->width() + 10 + 1);
        f->state->setShowQueue(true);
        QTRY_COMPARE(list->mapToItem(f->window->contentItem(), QPointF()).x(),
                     f->window->contentItem()->width() - 270 + 1);
        QCOMPARE(list->property("contentY").toDouble(), 30.0);
    }

    void libraryRowClickPlaysAndKeepsTheView()
    {
        f->click(QStringLiteral("navLiked"));
        // The Liked view shows its songs in the same library list, where the fourth row is song 3.
        const QList<QQuickItem*> rows = rowsOf(f->find(QStringLiteral("libraryList")));
        f->click(rows.at(3));
        QCOMPARE(f->state->index(), 3);
        QCOMPARE(f->state->view(), AppView::Liked);
        QCOMPARE(activeNavButtons(), QStringLiteral("navLiked"));
        QVERIFY(f->engine->calls.last().endsWith(QStringLiteral("play=1")));
        // Read from the items fetched before the click: the rows change in place and the list is
        // not rebuilt.
        QVERIFY(rows.at(3)->property("current").toBool());
        QVERIFY(!rows.at(0)->property("current").toBool());
        // "▶" only once the engine says it plays.
        QCOMPARE(rows.at(3)->property("marker").toString(), QStringLiteral("4"));
        // The fake engine reports only when told to, which lets the test see the marker before and
        // after.
        f->engine->reportPlaying(true);
        QCOMPARE(rows.at(3)->property("marker").toString(), QStringLiteral("▶"));
    }
};

QTEST_MAIN(TestBrowseViews)
#include "tst_browseviews.moc"
