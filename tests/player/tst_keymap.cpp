// The screen's shortcut keys on their own: which key does what, and that
// only a key going down acts.
#include "player/KeyMap.h"

#include <QTest>

using Operation = KeyMap::Operation;

Q_DECLARE_METATYPE(Operation)

class TestKeyMap : public QObject
{
    Q_OBJECT

private slots:
    void eachShortcutKeyHasItsOperation_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Operation>("operation");
        QTest::newRow("space") << int(Qt::Key_Space) << Operation::TogglePlay;
        QTest::newRow("right") << int(Qt::Key_Right) << Operation::Next;
        QTest::newRow("left") << int(Qt::Key_Left) << Operation::Previous;
        QTest::newRow("up") << int(Qt::Key_Up) << Operation::VolumeUp;
        QTest::newRow("down") << int(Qt::Key_Down) << Operation::VolumeDown;
        QTest::newRow("S") << int(Qt::Key_S) << Operation::ToggleShuffle;
        QTest::newRow("R") << int(Qt::Key_R) << Operation::CycleRepeat;
    }

    void eachShortcutKeyHasItsOperation()
    {
        QFETCH(int, key);
        QFETCH(Operation, operation);
        QCOMPARE(KeyMap::operationFor(key, false), std::optional<Operation>(operation));
        // Held down: the repeats do nothing, so holding acts once.
        QCOMPARE(KeyMap::operationFor(key, true), std::nullopt);
    }

    void otherKeysDoNothing_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("enter") << int(Qt::Key_Enter);
        QTest::newRow("return") << int(Qt::Key_Return);
        QTest::newRow("escape") << int(Qt::Key_Escape);
        QTest::newRow("tab") << int(Qt::Key_Tab);
        QTest::newRow("backtab") << int(Qt::Key_Backtab);
        QTest::newRow("page up") << int(Qt::Key_PageUp);
        QTest::newRow("home") << int(Qt::Key_Home);
        QTest::newRow("T") << int(Qt::Key_T);
        QTest::newRow("media play") << int(Qt::Key_MediaPlay);
        QTest::newRow("shift alone") << int(Qt::Key_Shift);
        // A lower-case letter's character code is no key code of Qt's.
        QTest::newRow("'s'") << int('s');
        QTest::newRow("unknown") << int(Qt::Key_unknown);
    }

    void otherKeysDoNothing()
    {
        QFETCH(int, key);
        QCOMPARE(KeyMap::operationFor(key, false), std::nullopt);
        QCOMPARE(KeyMap::operationFor(key, true), std::nullopt);
    }
};

QTEST_APPLESS_MAIN(TestKeyMap)
#include "tst_keymap.moc"
