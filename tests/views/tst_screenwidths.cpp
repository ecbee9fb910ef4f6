// The screen at every width from the minimum up: no group of controls runs
// into another or out of the window, and the transport stays usable.
#include "views/ScreenFixture.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QRectF sceneRect(QQuickItem* item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// What a group draws: the union of its shown children, not the width it is
// allotted.
QRectF shownRect(QQuickItem* group)
{
    QRectF united;
    for (QQuickItem* child : group->childItems()) {
        if (child->isVisible() && child->width() > 0)
            united = united.united(sceneRect(child));
    }
    return united;
}

// Every text under the item shows its glyphs whole: either it fits its box or
// it ends in an ellipsis.
void checkTextsFit(QQuickItem* root)
{
    QList<QQuickItem*> todo{root};
    while (!todo.isEmpty()) {
        QQuickItem* item = todo.takeFirst();
        if (!item->isVisible())
            continue;
        todo.append(item->childItems());
        if (!item->inherits("QQuickText") || item->property("elide").toInt() != Qt::ElideNone)
            continue;
        const double needed = item->property("contentWidth").toDouble();
        QVERIFY2(needed <= item->width() + 0.5,
                 qPrintable(QStringLiteral("\"%1\" needs %2 of %3")
                                .arg(item->property("text").toString())
                                .arg(needed)
                                .arg(item->width())));
    }
}

// The named rectangles lie inside the bounds and meet no other.
void checkApart(const QList<std::pair<QString, QRectF>>& rects, const QRectF& bounds)
{
    for (qsizetype i = 0; i < rects.size(); ++i) {
        const auto& [name, rect] = rects.at(i);
        QVERIFY2(!rect.isEmpty(), qPrintable(name + QStringLiteral(" shows nothing")));
        QVERIFY2(bounds.contains(rect), qPrintable(name + QStringLiteral(" leaves its bounds")));
        for (qsizetype j = i + 1; j < rects.size(); ++j) {
            QVERIFY2(!rect.intersects(rects.at(j).second),
                     qPrintable(name + QStringLiteral(" meets ") + rects.at(j).first));
        }
    }
}

} // namespace

class TestScreenWidths : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ScreenFixture> screen;

    void resize(int width)
    {
        screen->window->setWidth(width);
        QTRY_COMPARE(screen->window->contentItem()->width(), double(width));
        // A drawn frame has every layout and positioner settled.
        screen->window->grabWindow();
    }

private slots:
    void initTestCase()
    {
        Deployment deployment = ScreenFixture::deployment();
        deployment.files.prepend(
            u"The Extraordinarily Long-Named Ensemble - A Title That Goes On And On Past Any Bar.mp3"_s);
        screen = std::make_unique<ScreenFixture>(deployment);
        QVERIFY(screen->window);
        // A long title and the longest times, so that every text is at its widest.
        screen->state->loadTrack(0, true);
        screen->engine->reportDuration(qint64(5'999) * 1'000'000);
        screen->engine->reportPosition(qint64(5'998) * 1'000'000);
    }

    void cleanupTestCase() { screen.reset(); }

    void widths_data()
    {
        QTest::addColumn<int>("width");
        for (int width : {760, 800, 900, 1000, 1200})
            QTest::addRow("%d", width) << width;
    }

    void widths()
    {
        QFETCH(int, width);
        screen->state->setView(AppView::Home);
        resize(width);
        const QRectF window(0, 0, width, screen->window->height());

        QQuickItem* bar = screen->find(QStringLiteral("playerBar"));
        QQuickItem* left = screen->find(QStringLiteral("leftGroup"));
        QQuickItem* centre = screen->find(QStringLiteral("centreGroup"));
        QQuickItem* right = screen->find(QStringLiteral("rightGroup"));
        QVERIFY(bar && left && centre && right);
        checkApart({{u"left group"_s, shownRect(left)},
                    {u"centre group"_s, shownRect(centre)},
                    {u"right group"_s, shownRect(right)}},
                   sceneRect(bar).intersected(window));
        checkTextsFit(bar);

        // What must stay usable at any width.
        for (const char* name :
             {"barLike", "prevButton", "playButton", "nextButton", "timeLabel", "queueButton"}) {
            QQuickItem* control = screen->find(QString::fromLatin1(name));
            QVERIFY2(control, name);
            QVERIFY2(window.contains(sceneRect(control)), name);
        }

        checkApart({{u"search box"_s, sceneRect(screen->find(QStringLiteral("searchBox")))},
                    {u"live badge"_s, sceneRect(screen->find(QStringLiteral("liveBadge")))}},
                   sceneRect(screen->find(QStringLiteral("mainArea"))));
        checkApart({{u"logo"_s, sceneRect(screen->find(QStringLiteral("glitchLogo")))},
                    {u"rec dot"_s, sceneRect(screen->find(QStringLiteral("recDot")))}},
                   QRectF(0, 0, 230, 72));

        screen->state->setView(AppView::Artists);
        QTRY_VERIFY(screen->find(QStringLiteral("artistGrid")));
        resize(width);
        QQuickItem* grid = screen->find(QStringLiteral("artistGrid"));
        QList<std::pair<QString, QRectF>> tiles;
        for (QQuickItem* tile : screen->findAll(QStringLiteral("artistTile")))
            tiles.append({tile->property("name").toString(), sceneRect(tile)});
        QVERIFY(!tiles.isEmpty());
        checkApart(tiles, sceneRect(grid).intersected(window));
        checkTextsFit(grid);
    }

    // The right group gives way from the bass bars inwards, never the time.
    void rightGroupGivesWay()
    {
        screen->state->setView(AppView::Home);
        resize(1200);
        QVERIFY(screen->find(QStringLiteral("bassBars")));
        QQuickItem* volume = screen->find(QStringLiteral("volumeSlider"));
        QVERIFY(volume);
        QCOMPARE(volume->width(), 72.0);
        resize(760);
        // Out of the row and drawn nowhere; it keeps only its keys.
        QCOMPARE(screen->find(QStringLiteral("bassBars"))->width(), 0.0);
        QVERIFY(!screen->find(QStringLiteral("bassBars"))->property("shown").toBool());
        QVERIFY(screen->find(QStringLiteral("timeLabel")));
    }

    // The hairline under each view's heading does not jump as the view changes.
    void headingRuleStaysPut()
    {
        resize(1200);
        double first = -1;
        for (AppView::Value view :
             {AppView::Home, AppView::Liked, AppView::Artists, AppView::ArtistDetail}) {
            if (view == AppView::ArtistDetail)
                screen->state->openArtist(QStringLiteral("Artist A"));
            else
                screen->state->setView(view);
            QQuickItem* rule = nullptr;
            QTRY_VERIFY((rule = screen->find(QStringLiteral("headingRule"))));
            screen->window->grabWindow();
            const double y = sceneRect(rule).y();
            if (first < 0)
                first = y;
            QCOMPARE(y, first);
        }
        QCOMPARE(first, 61.0 + 88.0);
    }
};

QTEST_MAIN(TestScreenWidths)
#include "tst_screenwidths.moc"
