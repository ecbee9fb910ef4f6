// The screen's frame, track list and player bar, driven by clicks and keys.
#include "player/SongListModel.h"
#include "views/ScreenFixture.h"

#include <QQmlComponent>
#include <QSignalSpy>
#include <QTest>

class TestScreen : public QObject
{
    Q_OBJECT

private:
    static QString text(QQuickItem* item)
    {
        return item ? item->property("text").toString() : QString();
    }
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
        QCOMPARE(f.engine->calls.value(0),
                 QStringLiteral("open %1 play=1").arg(f.songs.at(2).url()));
    }

    void likeToggleLikesWithoutLoading()
    {
        ScreenFixture f;
        f.engine->calls.clear();
        QQuickItem* like = ScreenFixture::childNamed(f.row(3), QStringLiteral("likeToggle"));
        QCOMPARE(text(like), QStringLiteral("♡"));
        f.click(like);
        QVERIFY(f.state->isLiked(f.songs.at(3).file()));
        QCOMPARE(text(like), QStringLiteral("♥"));
        QCOMPARE(opens(f.engine), 0);
        QCOMPARE(f.state->index(), 0);
    }

    void currentRowFollowsIndexInEveryList_data()
    {
        QTest::addColumn<int>("view");
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("current");
        QTest::addColumn<QList<int>>("shown");
        QTest::newRow("home") << int(AppView::Home) << QString() << 3 << QList<int>{0, 1, 2, 3, 4};
        QTest::newRow("search") << int(AppView::Search) << QStringLiteral("artist a") << 1
                                << QList<int>{0, 1};
        QTest::newRow("liked") << int(AppView::Liked) << QString() << 4 << QList<int>{2, 4};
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
        f.state->toggleLike(f.songs.at(2).file());
        f.state->toggleLike(f.songs.at(4).file());
        if (!query.isEmpty())
            f.state->editQuery(query);
        f.state->setView(AppView::Value(view));
        f.state->loadTrack(current, false);

        for (bool playing : {false, true}) {
            f.engine->reportPlaying(playing);
            const QList<QQuickItem*> rows = f.rows();
            QCOMPARE(rows.size(), shown.size());
            for (int k = 0; k < rows.size(); ++k) {
                const int c = rows[k]->property("catalogueIndex").toInt();
                QCOMPARE(c, shown[k]);
                const bool isCurrent = c == current;
                QCOMPARE(rows[k]->property("current").toBool(), isCurrent);
                const QString marker =
                    text(ScreenFixture::childNamed(rows[k], QStringLiteral("marker")));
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
        QCOMPARE(markers, (QStringList{u"1"_qs, u"2"_qs, u"3"_qs}));

        // Unliking from the liked view takes the row away.
        f.click(ScreenFixture::childNamed(f.row(3), QStringLiteral("likeToggle")));
        QCOMPARE(text(f.find(QStringLiteral("trackCount"))), QStringLiteral("2 TRACKS"));
    }

    void emptyListSaysNothingHere()
    {
        ScreenFixture f;
        QVERIFY(!f.find(QStringLiteral("nothingHere")));
        f.state->setView(AppView::Liked);
        QCOMPARE(text(f.find(QStringLiteral("trackCount"))), QStringLiteral("0 TRACKS"));
        QCOMPARE(text(f.find(QStringLiteral("nothingHere"))), QStringLiteral("NOTHING HERE"));
        QVERIFY(f.rows().isEmpty());
    }

    void seekSliderIsHeldAgainstReportsAndSeeksOnRelease()
    {
        ScreenFixture f;
        f.engine->reportDuration(200'000'000);
        f.engine->reportPosition(10'000'000);
        QQuickItem* slider = f.find(QStringLiteral("seekSlider"));
        QQuickItem* time = f.find(QStringLiteral("timeLabel"));
        QTRY_COMPARE(text(time), QStringLiteral("0:10 / 3:20"));
        // The track runs from the thumb's radius to the width less it; the
        // values below fall on whole pixels of the 1200-wide window.
        const double r = slider->property("thumbRadius").toDouble();
        const auto at = [&](double v) { return QPointF(r + v * (slider->width() - 2 * r), 8); };

        QTest::mousePress(f.window, Qt::LeftButton, {}, f.scenePoint(slider, at(0.2)));
        QVERIFY(f.state->dragging());
        QCOMPARE(text(time), QStringLiteral("0:40 / 3:20"));
        f.engine->reportPosition(20'000'000);
        QCOMPARE(text(time), QStringLiteral("0:40 / 3:20"));
        QCOMPARE(slider->property("value").toDouble(), 0.2);

        QTest::mouseMove(f.window, f.scenePoint(slider, at(0.5)));
        QCOMPARE(text(time), QStringLiteral("1:40 / 3:20"));
        f.engine->calls.clear();
        QTest::mouseRelease(f.window, Qt::LeftButton, {}, f.scenePoint(slider, at(0.5)));
        QVERIFY(!f.state->dragging());
        QCOMPARE(f.engine->calls, QStringList{u"seek 100000000"_qs});

        // A plain click on the track seeks there too.
        f.engine->calls.clear();
        f.click(slider, at(0.6));
        QCOMPARE(f.engine->calls, QStringList{u"seek 120000000"_qs});
        f.engine->reportPosition(120'000'000);
        QTRY_COMPARE(text(time), QStringLiteral("2:00 / 3:20"));
    }

    void positionReportsTouchNoRow()
    {
        ScreenFixture f;
        auto* model = f.find(QStringLiteral("songList"))->property("songs").value<SongListModel*>();
        QVERIFY(model);
        QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
        QSignalSpy reset(model, &QAbstractItemModel::modelReset);
        QSignalSpy layout(model, &QAbstractItemModel::layoutChanged);
        QQuickItem* firstRow = f.row(0);
        f.engine->reportDuration(100'000'000);
        for (qint64 s = 1; s <= 5; ++s)
            f.engine->reportPosition(s * 1'000'000);
        QTRY_COMPARE(text(f.find(QStringLiteral("timeLabel"))), QStringLiteral("0:05 / 1:40"));
        QCOMPARE(changed.count(), 0);
        QCOMPARE(reset.count(), 0);
        QCOMPARE(layout.count(), 0);
        QCOMPARE(f.row(0), firstRow);
    }

    void repeatButtonCyclesItsGlyph()
    {
        ScreenFixture f;
        QQuickItem* repeat = f.find(QStringLiteral("repeatButton"));
        const QList<QPair<QString, bool>> looks = {
            {u"↻"_qs, true}, {u"↻¹"_qs, true}, {u"↻"_qs, false}};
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
        QCOMPARE(f.engine->calls, QStringList{u"play"_qs});
        f.click(f.find(QStringLiteral("nextButton")));
        QCOMPARE(f.state->index(), 1);
        f.click(f.find(QStringLiteral("shuffleButton")));
        QVERIFY(f.state->shuffle());
        f.click(f.find(QStringLiteral("queueButton")));
        QVERIFY(f.state->showQueue());
        f.click(f.find(QStringLiteral("barLike")));
        QVERIFY(f.state->isLiked(f.songs.at(1).file()));
        QCOMPARE(text(f.find(QStringLiteral("barLike"))), QStringLiteral("♥"));

        QQuickItem* volume = f.find(QStringLiteral("volumeSlider"));
        f.click(volume, {4, 8});
        QCOMPARE(f.state->volume(), 0.0);
    }

    void keysReachShortcutsOnlyOutsideTheSearchField()
    {
        ScreenFixture f;
        // The top bar's search field, as the frame expects to find it.
        QQmlComponent component(&f.qml);
        component.setData("import QtQuick.Controls\nTextField { objectName: \"searchField\"; "
                          "x: 300; y: 10; width: 200; height: 40 }",
                          QUrl());
        auto* field = qobject_cast<QQuickItem*>(component.create());
        QVERIFY(field);
        field->setParentItem(f.window->contentItem());

        f.engine->calls.clear();
        QTest::keyClick(f.window, Qt::Key_Space);
        QCOMPARE(f.engine->calls, QStringList{u"play"_qs});

        f.click(field);
        QVERIFY(field->hasActiveFocus());
        QVERIFY(f.window->property("searchEditing").toBool());
        f.engine->calls.clear();
        for (char c : {'a', ' ', 'b'})
            QTest::keyClick(f.window, c);
        QTest::keyClick(f.window, Qt::Key_Up);
        QTest::keyClick(f.window, Qt::Key_S);
        QCOMPARE(field->property("text").toString(), QStringLiteral("a bs"));
        QCOMPARE(f.engine->calls, QStringList());
        QVERIFY(!f.state->shuffle());

        // Escape ends the editing; the shortcuts work again.
        QTest::keyClick(f.window, Qt::Key_Escape);
        QVERIFY(!f.window->property("searchEditing").toBool());
        QTest::keyClick(f.window, Qt::Key_S);
        QVERIFY(f.state->shuffle());

        // So does a press anywhere outside the field, which still acts.
        f.click(field);
        QVERIFY(f.window->property("searchEditing").toBool());
        f.click(f.row(2), {80, 20});
        QCOMPARE(f.state->index(), 2);
        QVERIFY(!f.window->property("searchEditing").toBool());
        f.engine->calls.clear();
        QTest::keyClick(f.window, Qt::Key_Space);
        QCOMPARE(f.engine->calls, QStringList{u"play"_qs});
        delete field;
    }
};

QTEST_MAIN(TestScreen)
#include "tst_screen.moc"
