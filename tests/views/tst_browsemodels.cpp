// The rules behind the artists grid: initials, the column rule, the artist rows.
#include "player/ArtistsModel.h"
#include "views/ScreenFixture.h"
#include "views/TileGrid.h"

#include <QAbstractItemModelTester>
#include <QTest>

// The initials and the column rule are checked on their own from data tables; the artist rows are
// checked over a real player state.
class TestBrowseModels : public QObject
{
    Q_OBJECT

private slots:
    // The expected values fit a split at each single space, where the first two parts give their
    // first character in upper case.
    void initials_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("initials");
        const auto row = [](const char* tag, const char* name, const char* initials) {
            QTest::newRow(tag) << QString::fromUtf8(name) << QString::fromUtf8(initials);
        };
        row("two words", "Artist Name", "AN");
        row("one word", "Xyz", "X");
        // Only the first two parts count, so the third word adds nothing.
        row("three words keep two", "a b c", "AB");
        row("leading space", " lead", "L");
        // The second space leaves an empty second part, and "B" is the third part, too late to
        // count.
        row("double space", "A  B", "A");
        row("empty", "", "");
        row("lower case", "beta band", "BB");
        row("trailing space", "A ", "A");
        // Each of these letters takes two UTF-16 units, so an initial cut after one QChar would be
        // half a character.
        row("outside the basic plane", "𝔸rt 𝔹and", "𝔸𝔹");
        row("tab is not a separator", "A\tB", "A");
    }

    void initials()
    {
        QFETCH(QString, name);
        QFETCH(QString, initials);
        QCOMPARE(ArtistsModel::initials(name), initials);
    }

    // The rows agree with one column for each started 170 of width, at least one, and a gap of 10
    // between tiles. A width of 482 gives 3 columns, and (482 - 2 * 10) / 3 makes each tile 154
    // wide.
    void tileGrid_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("columns");
        QTest::addColumn<double>("tileWidth");
        QTest::newRow("no width yet") << 0.0 << 1 << 0.0;
        QTest::newRow("narrow") << 100.0 << 1 << 100.0;
        QTest::newRow("one step") << 170.0 << 1 << 170.0;
        // One unit more starts a second column, so the tiles shrink at once to (171 - 10) / 2 =
        // 80.5.
        QTest::newRow("just over one step") << 171.0 << 2 << 80.5;
        QTest::newRow("two full tiles") << 330.0 << 2 << 160.0;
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
        // A tile's width is 0.9 of its height, so 90 wide would be 100 high.
        QCOMPARE(grid.tileHeight(), tileWidth / 0.9);
        // The tiles and their gaps fill the row exactly.
        if (width > 0)
            QCOMPARE(columns * grid.tileWidth() + (columns - 1) * grid.gap(), width);
    }

    void artistRows()
    {
        ScreenFixture fixture(ScreenFixture::browsingDeployment());
        ArtistsModel model;
        // Attached while the model is still empty, so the tester also watches the change to five
        // rows and back to none.
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setScreenState(fixture.state.get());

        // Sorted by character code, capitals before small letters: "beta band" comes after "Xyz"
        // and stays apart from "Beta Band".
        const QStringList names{
            QStringLiteral("Artist Name"), QStringLiteral("Beta Band"), QStringLiteral("TAVRO FM"),
            QStringLiteral("Xyz"),         QStringLiteral("beta band"),
        };
        const QStringList initials{
            QStringLiteral("AN"), QStringLiteral("BB"), QStringLiteral("TF"),
            QStringLiteral("X"),  QStringLiteral("BB"),
        };
        // Adds up to the eight songs of the catalogue; the 3 are the songs without an artist.
        const QList<int> counts{1, 2, 3, 1, 1};
        QCOMPARE(model.count(), names.size());
        for (int row = 0; row < model.rowCount(); ++row) {
            const QModelIndex index = model.index(row);
            QCOMPARE(index.data(ArtistsModel::NameRole).toString(), names.at(row));
            QCOMPARE(index.data(ArtistsModel::InitialsRole).toString(), initials.at(row));
            QCOMPARE(index.data(ArtistsModel::CountRole).toInt(), counts.at(row));
        }

        // Taking the state away must empty the model, with the change announced to the tester.
        model.setScreenState(nullptr);
        QCOMPARE(model.rowCount(), 0);
    }
};

QTEST_MAIN(TestBrowseModels)
#include "tst_browsemodels.moc"
