// Where the keyboard's place in a list goes, and on which keys, without a
// window.
#include "views/ListCursor.h"

#include <QTest>

using Move = ListCursor::Move;

class TestListCursor : public QObject
{
    Q_OBJECT

private slots:
    void keysMoveTheCursor_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("move"); // -1: none
        QTest::newRow("page up") << int(Qt::Key_PageUp) << int(Move::Previous);
        QTest::newRow("page down") << int(Qt::Key_PageDown) << int(Move::Next);
        QTest::newRow("home") << int(Qt::Key_Home) << int(Move::First);
        QTest::newRow("end") << int(Qt::Key_End) << int(Move::Last);
        QTest::newRow("return") << int(Qt::Key_Return) << -1;
        QTest::newRow("enter") << int(Qt::Key_Enter) << -1;
        // The window's shortcuts.
        for (Qt::Key key : {Qt::Key_Space, Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down,
                            Qt::Key_S, Qt::Key_R})
            QTest::addRow("shortcut %d", key) << int(key) << -1;
        QTest::newRow("tab") << int(Qt::Key_Tab) << -1;
        QTest::newRow("backtab") << int(Qt::Key_Backtab) << -1;
        QTest::newRow("escape") << int(Qt::Key_Escape) << -1;
        QTest::newRow("A") << int(Qt::Key_A) << -1;
    }

    void keysMoveTheCursor()
    {
        QFETCH(int, key);
        QFETCH(int, move);
        const std::optional<Move> moved = ListCursor::moveFor(key);
        QCOMPARE(moved.has_value(), move >= 0);
        if (moved)
            QCOMPARE(int(*moved), move);
    }

    void entryLandsOnThePlayingRowOrTheFirst_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("songRow");
        QTest::addColumn<int>("entry");
        QTest::newRow("playing song shown") << 100000 << 74321 << 74321;
        QTest::newRow("playing song last") << 5 << 4 << 4;
        QTest::newRow("playing song not shown") << 5 << -1 << 0;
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
        QTest::newRow("next") << 10 << 3 << Move::Next << 4;
        QTest::newRow("previous") << 10 << 3 << Move::Previous << 2;
        QTest::newRow("next at the last") << 10 << 9 << Move::Next << 9;
        QTest::newRow("previous at the first") << 10 << 0 << Move::Previous << 0;
        QTest::newRow("first") << 10 << 7 << Move::First << 0;
        QTest::newRow("last") << 100000 << 7 << Move::Last << 99999;
        QTest::newRow("next from no place") << 10 << -1 << Move::Next << 0;
        QTest::newRow("previous from no place") << 10 << -1 << Move::Previous << 0;
        // The list shrank under the keyboard's place.
        QTest::newRow("previous beyond the end") << 4 << 9 << Move::Previous << 3;
        QTest::newRow("next beyond the end") << 4 << 9 << Move::Next << 3;
        QTest::newRow("one row, next") << 1 << 0 << Move::Next << 0;
        QTest::newRow("empty, next") << 0 << -1 << Move::Next << -1;
        QTest::newRow("empty, last") << 0 << -1 << Move::Last << -1;
        QTest::newRow("empty, first") << 0 << 3 << Move::First << -1;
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
