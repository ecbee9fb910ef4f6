// The screen's frame, track list and player bar, driven by clicks and keys.
#include "models/SongListModel.h"
#include "views/ScreenFixture.h"

#include <QAccessible>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

// Each test builds a ScreenFixture of its own, with five songs and the first one loaded but not
// playing. Input goes in at two ends: clicks and keys through the window, and reports of playing,
// position and duration through the fake engine. The results are read from the state, from the
// calls the engine recorded, and from properties of items found by object name. Where the screen
// follows a report or a change only after some turns of the event loop, the QTRY macros wait for
// it.
class TestScreen : public QObject
{
    Q_OBJECT

private:
    // How the one event of keysActOnThePlayer() is sent: Press as a plain key press, Repeat as a
    // press marked as auto-repeat, Release as the key going up. The tables keep it as an int.
    enum KeyKind
    {
        Press,
        Repeat,
        Release
    };

    // A missing item reads as an empty text, so a label that was not found fails the comparison
    // and does not crash the test.
    static QString text(QQuickItem* item)
    {
        return item ? item->property("text").toString() : QString();
    }
    // Counts the songs opened, whatever else was recorded. The cast is there because QCOMPARE
    // wants both sides of the same type and count_if gives a wider one.
    static int opens(const FakeEngine* engine)
    {
        return int(std::count_if(engine->calls.begin(), engine->calls.end(),
                                 [](const QString& c) { return c.startsWith(u"open "); }));
    }

private slots:
    void startsOnAllTracks()
    {
        ScreenFixture f;
        QVERIFY(f.window);
        QCOMPARE(text(f.find(QStringLiteral("listTitle"))), QStringLiteral("ALL TRACKS"));
        QCOMPARE(text(f.find(QStringLiteral("trackCount"))), QStringLiteral("5 TRACKS"));
        QCOMPARE(f.rows().size(), 5);
        QCOMPARE(text(f.find(QStringLiteral("timeLabel"))), QStringLiteral("0:00 / 0:00"));
    }

    void rowClickLoadsAndPlaysThatSong()
    {
        ScreenFixture f;
        f.engine->calls.clear();
        f.click(f.row(2), {80, 20});
        QCOMPARE(f.state->index(), 2);
        // value(0) gives an empty string when nothing was recorded, so a click without effect
        // fails here without reading past the list. Only the first call is checked; others may
        // follow it.
        QCOMPARE(f.engine->calls.value(0),
                 QStringLiteral("open %1 play=1").arg(f.songs.at(2).url()));
    }

    void likeToggleLikesWithoutLoading()
    {
        ScreenFixture f;
        f.engine->calls.clear();
        // Searched for inside row 3, as every row has a heart of this name and a search of the
        // whole window could give another one.
        QQuickItem* like = ScreenFixture::childNamed(f.row(3), QStringLiteral("likeToggle"));
        QCOMPARE(like->property("glyph").toString(), QStringLiteral("♡"));
        f.click(like);
        QVERIFY(f.state->isLiked(f.songs.at(3).file()));
        QCOMPARE(like->property("glyph").toString(), QStringLiteral("♥"));
        // The heart lies within the row, and a click on the row would load song 3. The click must
        // therefore end at the heart: nothing is opened and the index stays at 0.
        QCOMPARE(opens(f.engine), 0);
        QCOMPARE(f.state->index(), 0);
    }

    // The hand shows over the rows, their hearts included, and the buttons
    // that show it; not over play, the bar's heart or the bar itself.
    void pointerShapes_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<int>("shape");
        QTest::newRow("row") << u"row"_s << int(Qt::PointingHandCursor);
        QTest::newRow("row's heart") << u"heart"_s << int(Qt::PointingHandCursor);
        QTest::newRow("navigation") << u"navLiked"_s << int(Qt::PointingHandCursor);
        QTest::newRow("shuffle") << u"shuffleButton"_s << int(Qt::PointingHandCursor);
        QTest::newRow("play") << u"playButton"_s << int(Qt::ArrowCursor);
        QTest::newRow("bar's heart") << u"barLike"_s << int(Qt::ArrowCursor);
        QTest::newRow("player bar") << u"playerBar"_s << int(Qt::ArrowCursor);
    }

    void pointerShapes()
    {
        QFETCH(QString, where);
        QFETCH(int, shape);
        ScreenFixture f;
        // "row" and "heart" are words of this table and both mean the row of song 3; the other
        // values are object names and are looked up as they stand.
        QQuickItem* item = where == u"row" ? f.row(3)
                           : where == u"heart"
                               ? ScreenFixture::childNamed(f.row(3), u"likeToggle"_s)
                               : f.find(where);
        QVERIFY(item);
        const QPointF at = where == u"playerBar" ? QPointF(item->width() / 2, 70)
                                                 : QPointF(item->width() / 2, item->height() / 2);
        QTest::mouseMove(f.window, f.scenePoint(item, at));
        // The shape is read from the window, which takes it over from the item under the pointer,
        // and this may happen only after the move has been handled.
        QTRY_COMPARE(int(f.window->cursor().shape()), shape);
    }

    void currentRowFollowsIndexInEveryList_data()
    {
        QTest::addColumn<int>("view");
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("current");
        QTest::addColumn<QList<int>>("shown");
        // The last column holds the catalogue indices of the rows expected, from top to bottom,
        // and "current" is a catalogue index too, not a row.
        QTest::newRow("home") << int(AppView::Home) << QString() << 3 << QList<int>{0, 1, 2, 3, 4};
        QTest::newRow("search") << int(AppView::Search) << QStringLiteral("artist a") << 1
                                << QList<int>{0, 1};
        QTest::newRow("liked") << int(AppView::Liked) << QString() << 4 << QList<int>{2, 4};
        // Song 0 is loaded but not liked, so no row may be marked. A list that took the index for
        // a row would mark its first one.
        QTest::newRow("liked, current not in it")
            << int(AppView::Liked) << QString() << 0 << QList<int>{2, 4};
    }

    void currentRowFollowsIndexInEveryList()
    {
        QFETCH(int, view);
        QFETCH(QString, query);
        QFETCH(int, current);
        QFETCH(QList<int>, shown);
        ScreenFixture f;
        // Both likes are set in every case. Only the liked view depends on them; in the other two
        // they show that a like does not change which songs are listed.
        f.state->toggleLike(f.songs.at(2).file());
        f.state->toggleLike(f.songs.at(4).file());
        // Editing the query can itself switch to the search results, so it is left out when there
        // is none, and setView() comes after it to have the last word.
        if (!query.isEmpty())
            f.state->editQuery(query);
        f.state->setView(AppView::Value(view));
        f.state->loadTrack(current, false);

        // The paused pass comes first: the current row is marked in both, but only the playing one
        // shows the arrow in place of its number.
        for (bool playing : {false, true}) {
            f.engine->reportPlaying(playing);
            const QList<QQuickItem*> rows = f.rows();
            // Must come before the loop. On a mismatch it ends the test, so shown[k] is never read
            // past its end.
            QCOMPARE(rows.size(), shown.size());
            for (int k = 0; k < rows.size(); ++k) {
                const int c = rows[k]->property("catalogueIndex").toInt();
                QCOMPARE(c, shown[k]);
                const bool isCurrent = c == current;
                QCOMPARE(rows[k]->property("current").toBool(), isCurrent);
                const QString marker =
                    text(ScreenFixture::childNamed(rows[k], QStringLiteral("marker")));
                // Numbers are places in the list shown, counted from 1. In the liked view with
                // song 4 current, the markers are 1 and 2 while paused, and 1 and the arrow while
                // playing.
                QCOMPARE(marker,
                         isCurrent && playing ? QStringLiteral("▶") : QString::number(k + 1));
            }
        }
    }

    void likedViewIsNumberedFromOne()
    {
        ScreenFixture f;
        for (int i : {1, 3, 4})
            f.state->toggleLike(f.songs.at(i).file());
        f.state->setView(AppView::Liked);
        QCOMPARE(text(f.find(QStringLiteral("listTitle"))), QStringLiteral("LIKED SONGS"));
        QCOMPARE(text(f.find(QStringLiteral("trackCount"))), QStringLiteral("3 TRACKS"));
        QStringList markers;
        for (QQuickItem* row : f.rows())
            markers << text(ScreenFixture::childNamed(row, QStringLiteral("marker")));
        // The liked songs are 1, 3 and 4 in the catalogue, so markers taken from there would not
        // run from 1 to 3.
        QCOMPARE(markers, (QStringList{u"1"_s, u"2"_s, u"3"_s}));

        // Unliking from the liked view takes the row away.
        f.click(ScreenFixture::childNamed(f.row(3), QStringLiteral("likeToggle")));
        // The row just clicked was asked for by its catalogue index, 3, and not by its place,
        // which here goes no further than 2. Songs 1 and 4 are left.
        QCOMPARE(text(f.find(QStringLiteral("trackCount"))), QStringLiteral("2 TRACKS"));
    }

    void emptyListSaysNothingHere()
    {
        ScreenFixture f;
        // The notice must be absent while there are songs, or finding it further down would prove
        // nothing.
        QVERIFY(!f.find(QStringLiteral("nothingHere")));
        f.state->setView(AppView::Liked);
        QCOMPARE(text(f.find(QStringLiteral("trackCount"))), QStringLiteral("0 TRACKS"));
        QCOMPARE(text(f.find(QStringLiteral("nothingHere"))), QStringLiteral("NOTHING HERE"));
        QVERIFY(f.rows().isEmpty());
    }

    // What a screen reader reads of the sliders, through Qt's accessibility
    // layer: the volume in percent, the position in seconds of the song.
    void slidersReadOutInUnitsAPersonSays()
    {
        ScreenFixture f;
        // Gives the lowest, highest and current value of a slider, in that order. The interface is
        // asked for at each call, so the numbers are those of the moment.
        const auto read = [&f](const QString& name) {
            QAccessibleValueInterface* value =
                QAccessible::queryAccessibleInterface(f.find(name))->valueInterface();
            return QList<double>{value->minimumValue().toDouble(), value->maximumValue().toDouble(),
                                 value->currentValue().toDouble()};
        };
        QCOMPARE(read(u"volumeSlider"_s), (QList<double>{0, 100, 80}));
        // Until a duration is reported the position has no range at all, and both ends are 0.
        QCOMPARE(read(u"seekSlider"_s), (QList<double>{0, 0, 0}));
        // The engine reports in microseconds: 225'000'000 is 225 seconds, and 83'400'000 is 83.4,
        // which is read out as 83.
        f.engine->reportDuration(225'000'000);
        f.engine->reportPosition(83'400'000);
        QTRY_COMPARE(read(u"seekSlider"_s), (QList<double>{0, 225, 83}));
        // The fill moves by pixels, the value a screen reader is told of by seconds.
        QQuickItem* seek = f.find(u"seekSlider"_s);
        // The signal is given as text because QQuickItem has no valueChanged of its own in C++; it
        // is found by name on the actual item.
        QSignalSpy valueChanges(seek, SIGNAL(valueChanged()));
        // Going from 83.4 to 83.0 seconds moves the fill but leaves the whole second at 83, so the
        // slider moves without its value changing.
        const double filled = seek->property("filled").toDouble();
        f.engine->reportPosition(83'000'000);
        // Waiting for the fill to move shows that the report has arrived. Without it, a count of 0
        // could just mean that nothing had happened yet.
        QTRY_VERIFY(seek->property("filled").toDouble() != filled);
        QCOMPARE(valueChanges.count(), 0);
        f.state->setVolume(0.35);
        QCOMPARE(read(u"volumeSlider"_s), (QList<double>{0, 100, 35}));
        // The bass is read out in its own steps from 0 to 10, not in percent like the volume.
        QCOMPARE(read(u"bassBars"_s), (QList<double>{0, 10, 0}));
        f.state->setBass(7);
        QCOMPARE(read(u"bassBars"_s), (QList<double>{0, 10, 7}));
    }

    void seekSliderIsHeldAgainstReportsAndSeeksOnRelease()
    {
        ScreenFixture f;
        f.engine->reportDuration(200'000'000);
        f.engine->reportPosition(10'000'000);
        QQuickItem* slider = f.find(QStringLiteral("seekSlider"));
        QQuickItem* time = f.find(QStringLiteral("timeLabel"));
        // Waits for the first report to show, so that the press starts from a known state.
        // 200'000'000 microseconds are the 3:20 on the right.
        QTRY_COMPARE(text(time), QStringLiteral("0:10 / 3:20"));
        // The track runs from the thumb's radius to the width less it; the
        // values below fall on whole pixels of the 1200-wide window.
        const double r = slider->property("thumbRadius").toDouble();
        // Turns a share of the track into a point on the slider: 0 is one radius from the left
        // edge, 1 is one radius from the right edge and 0.5 is the middle. Leaving out the radius
        // would shift the other values by some pixels and so by seconds.
        const auto at = [&](double v) { return QPointF(r + v * (slider->width() - 2 * r), 8); };

        QTest::mousePress(f.window, Qt::LeftButton, {}, f.scenePoint(slider, at(0.2)));
        QVERIFY(f.state->dragging());
        QCOMPARE(text(time), QStringLiteral("0:40 / 3:20"));
        // The engine goes on reporting while the thumb is held. Neither the label nor the thumb
        // may follow, or the thumb would jump away from under the pointer: both stay at 0.2 of 200
        // seconds, which is 0:40.
        f.engine->reportPosition(20'000'000);
        QCOMPARE(text(time), QStringLiteral("0:40 / 3:20"));
        QCOMPARE(slider->property("position").toDouble(), 0.2);
        // A screen reader reads the held place in seconds.
        QCOMPARE(slider->property("value").toDouble(), 40.0);

        // Moving the held thumb changes the time shown at once: 0.5 of 200 seconds is 1:40.
        QTest::mouseMove(f.window, f.scenePoint(slider, at(0.5)));
        QCOMPARE(text(time), QStringLiteral("1:40 / 3:20"));
        f.engine->calls.clear();
        QTest::mouseRelease(f.window, Qt::LeftButton, {}, f.scenePoint(slider, at(0.5)));
        QVERIFY(!f.state->dragging());
        // The release causes exactly one seek, in microseconds: half of 200'000'000.
        QCOMPARE(f.engine->calls, QStringList{u"seek 100000000"_s});

        // A plain click on the track seeks there too.
        f.engine->calls.clear();
        f.click(slider, at(0.6));
        QCOMPARE(f.engine->calls, QStringList{u"seek 120000000"_s});
        // With the thumb let go, reports count again, and the label shows the 120 seconds reported
        // here.
        f.engine->reportPosition(120'000'000);
        QTRY_COMPARE(text(time), QStringLiteral("2:00 / 3:20"));
    }

    void positionReportsTouchNoRow()
    {
        ScreenFixture f;
        auto* model = f.find(QStringLiteral("songList"))->property("songs").value<SongListModel*>();
        QVERIFY(model);
        // Three ways a model can make its rows update or be built anew. A position report comes
        // many times in a song, so it must use none of them.
        QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
        QSignalSpy reset(model, &QAbstractItemModel::modelReset);
        QSignalSpy layout(model, &QAbstractItemModel::layoutChanged);
        QQuickItem* firstRow = f.row(0);
        f.engine->reportDuration(100'000'000);
        for (qint64 s = 1; s <= 5; ++s)
            f.engine->reportPosition(s * 1'000'000);
        // The label showing the last of the five reports means they have all been dealt with; only
        // then do the zero counts below say anything.
        QTRY_COMPARE(text(f.find(QStringLiteral("timeLabel"))), QStringLiteral("0:05 / 1:40"));
        QCOMPARE(changed.count(), 0);
        QCOMPARE(reset.count(), 0);
        QCOMPARE(layout.count(), 0);
        // The same item as before, so the row was not destroyed and created again either.
        QCOMPARE(f.row(0), firstRow);
    }

    void repeatButtonCyclesItsGlyph()
    {
        ScreenFixture f;
        QQuickItem* repeat = f.find(QStringLiteral("repeatButton"));
        // The looks after the first, second and third click, the last being the one at the start.
        // The first and third share their glyph, so only "active" tells repeating the whole list
        // from not repeating.
        const QList<QPair<QString, bool>> looks = {
            {u"↻"_s, true}, {u"↻¹"_s, true}, {u"↻"_s, false}};
        QCOMPARE(repeat->property("glyph").toString(), QStringLiteral("↻"));
        QCOMPARE(repeat->property("active").toBool(), false);
        for (const auto& [glyph, active] : looks) {
            f.click(repeat);
            QCOMPARE(repeat->property("glyph").toString(), glyph);
            QCOMPARE(repeat->property("active").toBool(), active);
        }
    }

    void barControlsCallTheirOperations()
    {
        ScreenFixture f;
        f.engine->calls.clear();
        f.click(f.find(QStringLiteral("playButton")));
        // Cleared above and compared whole, so the button gives one play call and nothing else.
        // The song is paused, which is why it is play.
        QCOMPARE(f.engine->calls, QStringList{u"play"_s});
        f.click(f.find(QStringLiteral("nextButton")));
        // The heart in the bar acts on the loaded song. This step moves on to song 1, and the like
        // checked below is therefore that of song 1, not song 0.
        QCOMPARE(f.state->index(), 1);
        f.click(f.find(QStringLiteral("shuffleButton")));
        QVERIFY(f.state->shuffle());
        f.click(f.find(QStringLiteral("queueButton")));
        QVERIFY(f.state->showQueue());
        f.click(f.find(QStringLiteral("barLike")));
        QVERIFY(f.state->isLiked(f.songs.at(1).file()));
        QCOMPARE(f.find(QStringLiteral("barLike"))->property("glyph").toString(),
                 QStringLiteral("♥"));

        QQuickItem* volume = f.find(QStringLiteral("volumeSlider"));
        // So near the left edge the click counts as the very start of the track, and the volume
        // becomes exactly 0.
        f.click(volume, {4, 8});
        QCOMPARE(f.state->volume(), 0.0);
    }

    void keysActOnThePlayer_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("shuffle");
        QTest::addColumn<QString>("repeat");
        // Song 2 is loaded, paused at 0:00, volume 80, shuffle and repeat off.
        const QStringList none;
        // No screen exists yet while the table is filled, so the address comes from a catalogue
        // built from the same deployment the fixture uses.
        const auto open = [](int index) {
            return QStringList{QStringLiteral("open %1 play=1")
                                   .arg(Catalogue(ScreenFixture::deployment()).at(index).url())};
        };
        QTest::newRow("space") << int(Qt::Key_Space) << u" "_s << int(Press)
                               << QStringList{u"play"_s} << 2 << false << u"off"_s;
        // Song 2 has a neighbour on either side, so Right and Left lead to 3 and 1 without meeting
        // the ends of the catalogue.
        QTest::newRow("right") << int(Qt::Key_Right) << QString() << int(Press) << open(3) << 3
                               << false << u"off"_s;
        QTest::newRow("left") << int(Qt::Key_Left) << QString() << int(Press) << open(1) << 1
                              << false << u"off"_s;
        QTest::newRow("up") << int(Qt::Key_Up) << QString() << int(Press)
                            << QStringList{u"volume 85"_s} << 2 << false << u"off"_s;
        QTest::newRow("down") << int(Qt::Key_Down) << QString() << int(Press)
                              << QStringList{u"volume 75"_s} << 2 << false << u"off"_s;
        // Shuffle and repeat change the state alone, so no call to the engine is expected.
        QTest::newRow("S") << int(Qt::Key_S) << u"s"_s << int(Press) << none << 2 << true
                           << u"off"_s;
        // Caps lock changes the text sent with the key but not the key, and the shortcut has to
        // work with either text.
        QTest::newRow("S, caps lock")
            << int(Qt::Key_S) << u"S"_s << int(Press) << none << 2 << true << u"off"_s;
        QTest::newRow("R") << int(Qt::Key_R) << u"r"_s << int(Press) << none << 2 << false
                           << u"all"_s;
        // From here on nothing may change: these rows guard against a key being taken for a
        // shortcut by mistake.
        QTest::newRow("unmapped letter")
            << int(Qt::Key_A) << u"a"_s << int(Press) << none << 2 << false << u"off"_s;
        QTest::newRow("enter") << int(Qt::Key_Return) << u"\r"_s << int(Press) << none << 2
                               << false << u"off"_s;
        QTest::newRow("escape") << int(Qt::Key_Escape) << QString() << int(Press) << none << 2
                                << false << u"off"_s;
        QTest::newRow("tab") << int(Qt::Key_Tab) << u"\t"_s << int(Press) << none << 2 << false
                             << u"off"_s;
        // A key held down sends more presses. If they counted, Right would run on through the
        // songs and Space would switch between play and pause.
        QTest::newRow("right, held")
            << int(Qt::Key_Right) << QString() << int(Repeat) << none << 2 << false << u"off"_s;
        QTest::newRow("space, held")
            << int(Qt::Key_Space) << u" "_s << int(Repeat) << none << 2 << false << u"off"_s;
        QTest::newRow("S, held") << int(Qt::Key_S) << u"s"_s << int(Repeat) << none << 2 << false
                                 << u"off"_s;
        // A key acts when it goes down. If its release counted as well, each stroke would act
        // twice.
        QTest::newRow("left, released")
            << int(Qt::Key_Left) << QString() << int(Release) << none << 2 << false << u"off"_s;
        QTest::newRow("up, released")
            << int(Qt::Key_Up) << QString() << int(Release) << none << 2 << false << u"off"_s;
        QTest::newRow("R, released")
            << int(Qt::Key_R) << u"r"_s << int(Release) << none << 2 << false << u"off"_s;
    }

    void keysActOnThePlayer()
    {
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(int, kind);
        QFETCH(QStringList, calls);
        QFETCH(int, index);
        QFETCH(bool, shuffle);
        QFETCH(QString, repeat);
        ScreenFixture f;
        QVERIFY(f.window);
        f.state->loadTrack(2, false);
        f.engine->calls.clear();
        // One event of the window system, as a keyboard sends it.
        QTest::simulateEvent(f.window, kind != Release, key, Qt::NoModifier, text, kind == Repeat);
        // The calls are compared whole, so a key that does the right thing and something else
        // besides fails too.
        QCOMPARE(f.engine->calls, calls);
        QCOMPARE(f.state->index(), index);
        QCOMPARE(f.state->shuffle(), shuffle);
        QCOMPARE(f.state->repeat(), repeat);
    }

    void keysReachShortcutsOnlyOutsideTheSearchField()
    {
        ScreenFixture f;
        QQuickItem* field = f.find(QStringLiteral("searchField"));
        QVERIFY(field);

        f.engine->calls.clear();
        // Shows first that the shortcut works with the field left alone, so the silence further
        // down is due to the field having the focus.
        QTest::keyClick(f.window, Qt::Key_Space);
        QCOMPARE(f.engine->calls, QStringList{u"play"_s});

        // Every shortcut typed into the field is text or moves the cursor.
        // The first letter switches to the search results, which must not
        // take the keys back from the field.
        f.click(field);
        QVERIFY(field->hasActiveFocus());
        QVERIFY(f.window->property("searchEditing").toBool());
        f.engine->calls.clear();
        // Gives "rd s" with the cursor at the end. Each of r, space and s would be a shortcut
        // outside the field.
        for (char c : {'r', 'd', ' ', 's'})
            QTest::keyClick(f.window, c);
        // The cursor starts behind the s at 4, goes to 3, back to 4, stays there for Up and Down,
        // and ends at 3. The r and space typed next go in before the s, which turns "rd s" into
        // "rd r s".
        for (Qt::Key key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_Left})
            QTest::keyClick(f.window, key);
        QTest::keyClick(f.window, Qt::Key_R);
        QTest::keyClick(f.window, Qt::Key_Space);
        QCOMPARE(field->property("text").toString(), QStringLiteral("rd r s"));
        QCOMPARE(f.state->query(), QStringLiteral("rd r s"));
        QVERIFY(field->hasActiveFocus());
        // The volume alone would not show Up and Down getting through, as 85 and back to 80 cancel
        // out. The empty list of calls does.
        QCOMPARE(f.engine->calls, QStringList());
        QCOMPARE(f.state->index(), 0);
        QVERIFY(!f.state->shuffle());
        QCOMPARE(f.state->repeat(), QStringLiteral("off"));
        QCOMPARE(f.state->volume(), 0.8);

        // Escape ends the editing; the shortcuts work again.
        QTest::keyClick(f.window, Qt::Key_Escape);
        QVERIFY(!f.window->property("searchEditing").toBool());
        QTest::keyClick(f.window, Qt::Key_S);
        QVERIFY(f.state->shuffle());
        // The S went to the shortcut and not into the field, whose text outlives the end of the
        // editing.
        QCOMPARE(field->property("text").toString(), QStringLiteral("rd r s"));

        // So does a press anywhere outside the field, which still acts.
        f.click(field);
        QVERIFY(f.window->property("searchEditing").toBool());
        // One press does both things: it ends the editing and clears the query.
        f.click(f.find(QStringLiteral("clearSearch")));
        QVERIFY(!f.window->property("searchEditing").toBool());
        QCOMPARE(f.state->query(), QString());
        QQuickItem* row = nullptr;
        // The full list comes back once the query is gone, so the row is searched for until it is
        // there.
        QTRY_VERIFY((row = f.row(2)));
        f.click(row, {80, 20});
        QCOMPARE(f.state->index(), 2);
        f.engine->calls.clear();
        // After a click on a row Space still plays, so the field did not take the keys back.
        QTest::keyClick(f.window, Qt::Key_Space);
        QCOMPARE(f.engine->calls, QStringList{u"play"_s});
    }
};

// Brings up the application object that the window, the simulated input and the accessibility
// layer need.
QTEST_MAIN(TestScreen)
#include "tst_screen.moc"
