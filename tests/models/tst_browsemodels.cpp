// The rules behind the browsing views: initials, the column rule, the artist
// rows, and how a song list follows a changing query.
#include "models/ArtistsModel.h"
#include "models/SongListModel.h"
#include "views/ScreenFixture.h"
#include "views/TileGrid.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

// Checks the logic under the browsing views without making a view: initials and grid sizes are
// compared with tables of expected results, and the two list models are read through their roles
// over a player state. A slot whose name ends in _data fills the table for its namesake, which
// QtTest then runs once per row. In the model tests a QAbstractItemModelTester is attached before
// the state is set, so it also watches the first filling of the model.
class TestBrowseModels : public QObject
{
    Q_OBJECT

private slots:
    void initials_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("initials");
        // Takes UTF-8 text and decodes it explicitly, so the letters outside ASCII in the table
        // reach the test intact.
        const auto row = [](const char* tag, const char* name, const char* initials) {
            QTest::newRow(tag) << QString::fromUtf8(name) << QString::fromUtf8(initials);
        };
        row("two words", "Artist Name", "AN");
        row("one word", "Xyz", "X");
        row("three words keep two", "a b c", "AB");
        row("leading space", " lead", "L");
        // Two spaces enclose an empty word, and that word counts as the second of the two that are
        // kept: "A", "" and "B" give "A", not "AB".
        row("double space", "A  B", "A");
        row("empty", "", "");
        row("lower case", "beta band", "BB");
        row("trailing space", "A ", "A");
        // Each of these letters takes two QChars in a QString, so an initial must be a whole code
        // point; the first QChar alone would be half a letter.
        row("outside the basic plane", "𝔸rt 𝔹and", "𝔸𝔹");
        row("tab is not a separator", "A\tB", "A");
    }

    void initials()
    {
        QFETCH(QString, name);
        QFETCH(QString, initials);
        QCOMPARE(ArtistsModel::initials(name), initials);
    }

    void tileGrid_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("columns");
        QTest::addColumn<double>("tileWidth");
        // Before layout the width is 0; there must still be one column, so that nothing divides by
        // zero columns.
        QTest::newRow("no width yet") << 0.0 << 1 << 0.0;
        QTest::newRow("narrow") << 100.0 << 1 << 100.0;
        QTest::newRow("one step") << 170.0 << 1 << 170.0;
        // The rows agree with a step of 170, a tile of at most 160 plus a gap of 10, and columns
        // rounded up. Here 171 / 170 rounds up to 2, and one gap leaves (171 - 10) / 2 = 80.5 for
        // a tile.
        QTest::newRow("just over one step") << 171.0 << 2 << 80.5;
        QTest::newRow("two full tiles") << 330.0 << 2 << 160.0;
        // 482 / 170 rounds up to 3 columns; two gaps take 20, and 462 / 3 = 154.
        QTest::newRow("sidebar window, 760") << 482.0 << 3 << 154.0;
        QTest::newRow("wide") << 1000.0 << 6 << 950.0 / 6;
    }

    void tileGrid()
    {
        QFETCH(double, width);
        QFETCH(int, columns);
        QFETCH(double, tileWidth);
        TileGrid grid;
        grid.setAvailableWidth(width);
        QCOMPARE(grid.columns(), columns);
        QCOMPARE(grid.tileWidth(), tileWidth);
        // A tile is 0.9 times as wide as it is high: a width of 160 gives a height of about 177.8.
        // QCOMPARE compares doubles with a small relative tolerance, so rounding in the division
        // does no harm.
        QCOMPARE(grid.tileHeight(), tileWidth / 0.9);
        // The tiles and their gaps fill the row exactly.
        if (width > 0)
            QCOMPARE(columns * grid.tileWidth() + (columns - 1) * grid.gap(), width);
    }

    void artistRows()
    {
        ScreenFixture fixture(ScreenFixture::browsingDeployment());
        // Declared after the fixture, so it is destroyed first and does not outlive the state it
        // was given.
        ArtistsModel model;
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setScreenState(fixture.state.get());

        // The expected order is by character code, capitals before small letters, which puts "beta
        // band" after "Xyz". Names that differ only in case stay two artists, each with its own
        // count.
        const QStringList names{
            QStringLiteral("Artist Name"), QStringLiteral("Beta Band"), QStringLiteral("TAVRO FM"),
            QStringLiteral("Xyz"),         QStringLiteral("beta band"),
        };
        const QStringList initials{
            QStringLiteral("AN"), QStringLiteral("BB"), QStringLiteral("TF"),
            QStringLiteral("X"),  QStringLiteral("BB"),
        };
        const QList<int> counts{1, 2, 3, 1, 1};
        QCOMPARE(model.count(), names.size());
        for (int row = 0; row < model.rowCount(); ++row) {
            const QModelIndex index = model.index(row);
            QCOMPARE(index.data(ArtistsModel::NameRole).toString(), names.at(row));
            QCOMPARE(index.data(ArtistsModel::InitialsRole).toString(), initials.at(row));
            QCOMPARE(index.data(ArtistsModel::CountRole).toInt(), counts.at(row));
        }

        // Taking the state away must empty the model, not leave rows that refer to it.
        model.setScreenState(nullptr);
        QCOMPARE(model.rowCount(), 0);
    }

    void queryChangesMoveRows_data()
    {
        // Catalogue: 0 Alpha - Song One, 1 Alpha - Song Two, 2 Beta - Song
        // Three, 3 Gamma - Tune Four, 4 Gamma - Tune Five.
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QList<int>>("songs");
        const auto row = [](const char* tag, const char* from, const char* to, QList<int> songs) {
            QTest::newRow(tag) << QString::fromUtf8(from) << QString::fromUtf8(to) << songs;
        };
        // Queries ignore case and look in both artist and title: "a" finds "Gamma - Tune Four" by
        // its artist alone, "t" finds it by its title. The tags name the place where rows come or
        // go, since each place shifts the remaining rows differently.
        row("only rows at the end go", "", "song", QList<int>{0, 1, 2});
        row("only the last row goes", "", "o", QList<int>{0, 1, 2, 3});
        row("rows at the start go", "", "gamma", QList<int>{3, 4});
        // Only "Alpha - Song Two" has no "e", so songs 2, 3 and 4 each move up one row and need a
        // new number.
        row("a row in the middle goes", "", "e", QList<int>{0, 2, 3, 4});
        row("rows come at the end", "song", "a", QList<int>{0, 1, 2, 3, 4});
        row("rows come at the start", "gamma", "t", QList<int>{1, 2, 3, 4});
        row("every row goes", "song", "zz", QList<int>{});
        row("every row comes", "zz", "", QList<int>{0, 1, 2, 3, 4});
        row("rows go and come", "gamma", "song", QList<int>{0, 1, 2});
    }

    // Rows come and go one run at a time, and every row whose place changed
    // hears that its number did.
    void queryChangesMoveRows()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QList<int>, songs);
        const Catalogue catalogue(
            {{QStringLiteral("Alpha - Song One.mp3"), QStringLiteral("Alpha - Song Two.mp3"),
              QStringLiteral("Beta - Song Three.mp3"), QStringLiteral("Gamma - Tune Four.mp3"),
              QStringLiteral("Gamma - Tune Five.mp3")},
             QStringLiteral("https://127.0.0.1/songs/"),
             {}});
        // Catalogue, state, model and tester are declared in this order because locals are
        // destroyed in reverse: the model, which is given a pointer to the state, goes before it.
        PlayerScreenState state(catalogue, std::make_unique<FakeEngine>(), nullptr);
        state.initState();
        state.editQuery(from);
        SongListModel model;
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setScreenState(&state);
        // The old order has to be copied now, since the model shows only the new one after the
        // next edit.
        QList<int> before;
        for (int row = 0; row < model.rowCount(); ++row)
            before.append(model.index(row).data(SongListModel::CatalogueIndexRole).toInt());

        // The spies start after the model was first filled, so they record just what the change of
        // query causes.
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        state.editQuery(to);
        // A failure reported by the model tester marks the test as failed but does not return from
        // this function; this check stops it here.
        QVERIFY(!QTest::currentTestFailed());
        // A reset would give the right rows too, but a view would lose track of which rows stayed.
        QCOMPARE(reset.count(), 0);
        QCOMPARE(model.rowCount(), songs.size());
        for (int row = 0; row < model.rowCount(); ++row) {
            const QModelIndex index = model.index(row);
            QCOMPARE(index.data(SongListModel::CatalogueIndexRole).toInt(), songs.at(row));
            QCOMPARE(index.data(SongListModel::MarkerRole).toString(), QString::number(row + 1));
            const qsizetype was = before.indexOf(songs.at(row));
            // A song that was not listed before arrives with its insertion, and one in the same
            // place keeps its number. Only the others need dataChanged: from "gamma" to "t", song
            // 3 goes from row 0 to row 2, so its marker changes from 1 to 3.
            if (was == -1 || was == row)
                continue;
            // One signal may cover a range of rows, so it is enough that some range includes this
            // one. The first two arguments of dataChanged are the top left and bottom right index.
            const bool told = std::any_of(changed.cbegin(), changed.cend(), [&](const auto& args) {
                const int first = args.at(0).template value<QModelIndex>().row();
                const int last = args.at(1).template value<QModelIndex>().row();
                return first <= row && row <= last;
            });
            QVERIFY2(told, qPrintable(QStringLiteral("row %1 moved unannounced").arg(row)));
        }
    }
};

QTEST_MAIN(TestBrowseModels)
#include "tst_browsemodels.moc"
