// Where the keyboard's place in a list goes, without a window.
#include "views/ListCursor.h"

#include <QTest>

using Move = KeyMap::Step;

// Each _data slot fills a table, and Qt Test runs the slot of the same name once for each of its
// rows, so a new case is one more line there. Both functions under test are called with plain
// numbers and give back a row, where -1 stands for no place at all.
class TestListCursor : public QObject
{
    Q_OBJECT

private slots:
    void entryLandsOnThePlayingRowOrTheFirst_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("songRow");
        QTest::addColumn<int>("entry");
        QTest::newRow("playing song shown") << 100000 << 74321 << 74321;
        QTest::newRow("playing song last") << 5 << 4 << 4;
        QTest::newRow("playing song not shown") << 5 << -1 << 0;
        // A row at or past the count is treated like no playing row: 7 in a list of 5 gives 0, not
        // the last row, 4.
        QTest::newRow("row beyond a shrunk list") << 5 << 7 << 0;
        QTest::newRow("one row") << 1 << -1 << 0;
        QTest::newRow("empty") << 0 << -1 << -1;
    }

    void entryLandsOnThePlayingRowOrTheFirst()
    {
        QFETCH(int, count);
        QFETCH(int, songRow);
        QFETCH(int, entry);
        QCOMPARE(ListCursor::entryRow(count, songRow), entry);
    }

    void movesStayWithinTheList_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("row");
        QTest::addColumn<Move>("move");
        QTest::addColumn<int>("to");
        QTest::newRow("next") << 10 << 3 << Move::Down << 4;
        QTest::newRow("previous") << 10 << 3 << Move::Up << 2;
        QTest::newRow("next at the last") << 10 << 9 << Move::Down << 9;
        QTest::newRow("previous at the first") << 10 << 0 << Move::Up << 0;
        QTest::newRow("first") << 10 << 7 << Move::Start << 0;
        QTest::newRow("last") << 100000 << 7 << Move::End << 99999;
        // From -1 both directions enter at row 0, so Up does not wrap round to the end.
        QTest::newRow("next from no place") << 10 << -1 << Move::Down << 0;
        QTest::newRow("previous from no place") << 10 << -1 << Move::Up << 0;
        // The list shrank under the keyboard's place.
        QTest::newRow("previous beyond the end") << 4 << 9 << Move::Up << 3;
        // A place past the end is pulled back to the last row and not counted on from: 9 in a list
        // of 4 gives 3 for Up and Down alike.
        QTest::newRow("next beyond the end") << 4 << 9 << Move::Down << 3;
        QTest::newRow("one row, next") << 1 << 0 << Move::Down << 0;
        QTest::newRow("empty, next") << 0 << -1 << Move::Down << -1;
        QTest::newRow("empty, last") << 0 << -1 << Move::End << -1;
        // An empty list outweighs both the move and the old row, as row 0 does not exist either.
        QTest::newRow("empty, first") << 0 << 3 << Move::Start << -1;
    }

    void movesStayWithinTheList()
    {
        QFETCH(int, count);
        QFETCH(int, row);
        QFETCH(Move, move);
        QFETCH(int, to);
        QCOMPARE(ListCursor::movedRow(count, row, move), to);
    }
};

QTEST_APPLESS_MAIN(TestListCursor)
#include "tst_listcursor.moc"
