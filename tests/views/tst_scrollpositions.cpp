// Where each list stands as the user moves between views: home, search and
// liked share one position, the library list stays where the user left it,
// and the artists grid and an artist page open at the top.
#include "views/ScreenFixture.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

constexpr double kRowHeight = 54;

// One artist with a page longer than the view, then many with two songs
// each, so that the grid scrolls too; some titles and names are odd.
Deployment longCatalogue()
{
    QStringList files;
    for (int i = 1; i <= 24; ++i)
        files.append(QStringLiteral("Big Band - Number %1.mp3").arg(i));
    for (int i = 1; i <= 120; ++i) {
        files.append(i % 7 == 0
                         ? QStringLiteral("Untitled take %1.mp3").arg(i)
                         : QStringLiteral("Artist %1 - Song %2 (Édit).mp3").arg(i / 2).arg(i));
    }
    return {files, QStringLiteral("https://127.0.0.1:9/songs/"), {}};
}

double contentY(QQuickItem* flickable)
{
    return flickable->property("contentY").toDouble();
}

void scrollTo(QQuickItem* flickable, double y)
{
    flickable->setProperty("contentY", y);
    QCOMPARE(contentY(flickable), y);
}

// The first row in sight; the list keeps its current row built out of sight.
QQuickItem* topRow(const ScreenFixture& screen, QQuickItem* list)
{
    for (QQuickItem* row : screen.rows()) {
        if (row->y() >= contentY(list))
            return row;
    }
    return nullptr;
}

} // namespace

class TestScrollPositions : public QObject
{
    Q_OBJECT

private slots:
    void homeSearchAndLikedShareOnePosition()
    {
        ScreenFixture screen(longCatalogue());
        QVERIFY(screen.window);
        // Sixty liked songs: a list longer than the view and the position.
        for (int i = 0; i < 60; ++i)
            screen.state->toggleLike(screen.songs.songs().at(i * 2).file());
        QQuickItem* list = screen.find(QStringLiteral("trackList"));
        QVERIFY(list);
        const double row25 = 24 * kRowHeight;
        scrollTo(list, row25);

        for (AppView::Value view :
             {AppView::Liked, AppView::Search, AppView::Home, AppView::Artists, AppView::Liked}) {
            screen.state->setView(view);
            if (view == AppView::Artists)
                continue;
            QCOMPARE(screen.find(QStringLiteral("trackList")), list);
            QCOMPARE(contentY(list), row25);
            QCOMPARE(topRow(screen, list)->property("marker").toString(), u"25"_s);
        }

        // A shorter list shows its end; the position is not kept beyond it.
        screen.state->editQuery(QStringLiteral("big band"));
        QCOMPARE(screen.state->view(), AppView::Search);
        const double end = list->property("contentHeight").toDouble() - list->height();
        QVERIFY(end < row25);
        QTRY_COMPARE(contentY(list), std::max(0.0, end));
        screen.state->editQuery(QStringLiteral("no song is called this"));
        QTRY_COMPARE(contentY(list), 0.0);
    }

    void libraryListNeverScrollsByItself()
    {
        ScreenFixture screen(longCatalogue());
        QVERIFY(screen.window);
        QQuickItem* library = screen.find(QStringLiteral("libraryList"));
        QVERIFY(library);
        const double kept = 40 * library->property("contentHeight").toDouble() /
                            library->property("count").toDouble();
        scrollTo(library, kept);

        screen.state->loadTrack(130, true);
        screen.state->nextTrack();
        screen.state->toggleLike(screen.songs.songs().at(3).file());
        screen.state->setView(AppView::Liked);
        screen.state->editQuery(QStringLiteral("song 1"));
        screen.state->openArtist(QStringLiteral("Big Band"));
        screen.state->setView(AppView::ArtistDetail);
        screen.state->clearQuery();
        screen.state->loadTrack(0, true);
        screen.window->grabWindow();
        QCOMPARE(contentY(library), kept);
    }

    void artistsGridAndPageOpenAtTheTop()
    {
        ScreenFixture screen(longCatalogue());
        QVERIFY(screen.window);
        screen.state->setView(AppView::Artists);
        QQuickItem* grid = nullptr;
        QTRY_VERIFY((grid = screen.find(QStringLiteral("artistGrid"))));
        scrollTo(grid, 600);
        screen.state->setView(AppView::Home);
        screen.state->setView(AppView::Artists);
        QTRY_VERIFY((grid = screen.find(QStringLiteral("artistGrid"))));
        QCOMPARE(contentY(grid), 0.0);

        screen.state->openArtist(QStringLiteral("Big Band"));
        QQuickItem* page = nullptr;
        QTRY_VERIFY((page = screen.find(QStringLiteral("artistSongs"))));
        scrollTo(page, 5 * kRowHeight);
        screen.state->setView(AppView::Artists);
        screen.state->openArtist(QStringLiteral("Big Band"));
        QTRY_VERIFY((page = screen.find(QStringLiteral("artistSongs"))));
        QCOMPARE(contentY(page), 0.0);
    }
};

QTEST_MAIN(TestScrollPositions)
#include "tst_scrollpositions.moc"
