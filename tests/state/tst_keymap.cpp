// The screen's keys on their own: which shortcut key does what, that only a
// key going down acts, and the keys that work a focused list or control.
#include "state/KeyMap.h"

#include <QTest>

using Operation = KeyMap::Operation;
using Step = KeyMap::Step;

// Declares Operation to Qt's metatype system, through which addColumn<Operation> stores the value
// of a row and QFETCH reads it back.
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
        // The second argument tells whether the key is being held, so false is a fresh press.
        // Wrapping the expected value gives both sides the same type, and an empty answer then
        // fails the comparison instead of being dereferenced.
        QCOMPARE(KeyMap::operationFor(key, false), std::optional<Operation>(operation));
        // isShortcut is asked without the held flag: a key stays a shortcut even while its repeats
        // yield no operation.
        QVERIFY(KeyMap::isShortcut(key));
        // Held down: the repeats do nothing, so holding acts once.
        QCOMPARE(KeyMap::operationFor(key, true), std::nullopt);
    }

    // Enter, Return, Page Up and Home do mean something to KeyMap, as the tests of activates and
    // stepFor show. They are listed here because they must stay out of the shortcuts, which keeps
    // the keys of a focused control apart from the keys of the whole screen.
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
        // Both values of the held flag are tried, so a key outside the set cannot slip in through
        // the handling of repeats.
        QCOMPARE(KeyMap::operationFor(key, false), std::nullopt);
        QCOMPARE(KeyMap::operationFor(key, true), std::nullopt);
        QVERIFY(!KeyMap::isShortcut(key));
    }

    // Space is the row to mind. Toolkits commonly let it press a focused button, but here it is
    // TogglePlay, so activates has to refuse it.
    void returnAndEnterPress_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("presses");
        QTest::newRow("return") << int(Qt::Key_Return) << true;
        QTest::newRow("enter") << int(Qt::Key_Enter) << true;
        QTest::newRow("space is a shortcut") << int(Qt::Key_Space) << false;
        QTest::newRow("page down") << int(Qt::Key_PageDown) << false;
        QTest::newRow("escape") << int(Qt::Key_Escape) << false;
    }

    void returnAndEnterPress()
    {
        QFETCH(int, key);
        QFETCH(bool, presses);
        QCOMPARE(KeyMap::activates(key), presses);
    }

    void pageKeysStep_data()
    {
        QTest::addColumn<int>("key");
        // The step travels as an int so that -1 can stand for an empty optional. This relies on no
        // Step having a negative value, since the test reads step >= 0 as "there is a step".
        QTest::addColumn<int>("step"); // -1: none
        QTest::newRow("page up") << int(Qt::Key_PageUp) << int(Step::Up);
        QTest::newRow("page down") << int(Qt::Key_PageDown) << int(Step::Down);
        QTest::newRow("home") << int(Qt::Key_Home) << int(Step::Start);
        QTest::newRow("end") << int(Qt::Key_End) << int(Step::End);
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

    void pageKeysStep()
    {
        QFETCH(int, key);
        QFETCH(int, step);
        const std::optional<Step> stepped = KeyMap::stepFor(key);
        // Presence is compared first, for each row. QCOMPARE leaves the test on a mismatch, and
        // the value is read just when there is one, so a -1 row does not touch an empty optional.
        QCOMPARE(stepped.has_value(), step >= 0);
        if (stepped)
            QCOMPARE(int(*stepped), step);
    }

    // A slider runs from 0.0 to 1.0 and a page key moves it by 0.1. From 0.95 a full step would
    // give 1.05, and from 0.04 it would give -0.06, so these rows expect the limits 1.0 and 0.0
    // instead.
    void sliderKeysStayInRange_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<double>("level");
        QTest::addColumn<double>("target"); // -1: the key does not move a slider
        QTest::newRow("page up") << int(Qt::Key_PageUp) << 0.5 << 0.6;
        QTest::newRow("page down") << int(Qt::Key_PageDown) << 0.5 << 0.4;
        QTest::newRow("page up near the top") << int(Qt::Key_PageUp) << 0.95 << 1.0;
        QTest::newRow("page down near the bottom") << int(Qt::Key_PageDown) << 0.04 << 0.0;
        // At the limit the key still belongs to the slider and answers 1.0; that differs from -1,
        // which says the key is not the slider's at all.
        QTest::newRow("page up at the top") << int(Qt::Key_PageUp) << 1.0 << 1.0;
        QTest::newRow("home") << int(Qt::Key_Home) << 0.7 << 0.0;
        QTest::newRow("end") << int(Qt::Key_End) << 0.2 << 1.0;
        QTest::newRow("up arrow is a shortcut") << int(Qt::Key_Up) << 0.5 << -1.0;
        QTest::newRow("return") << int(Qt::Key_Return) << 0.5 << -1.0;
    }

    void sliderKeysStayInRange()
    {
        QFETCH(int, key);
        QFETCH(double, level);
        QFETCH(double, target);
        const std::optional<KeyMap::Step> step = KeyMap::stepFor(key);
        // The tolerance is there because 0.5 + 0.1 and 0.6 need not be the same double, and an
        // absolute one also works for a target of 0. A key without a step becomes -1.0, which lies
        // outside the range, so one subtraction checks both kinds of row.
        QVERIFY(qAbs((step ? KeyMap::sliderTarget(*step, level) : -1.0) - target) < 1e-9);
    }

    // The bass has whole levels from 0 to 10 and moves by one: 4 goes to 5 or 3, while 10 and 0
    // stay put when pushed further. Home takes 7 to 0 and End takes 2 to 10.
    void bassKeysStepWholeLevelsInRange_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("target"); // -1: the key does not move the bass
        QTest::newRow("page up") << int(Qt::Key_PageUp) << 4 << 5;
        QTest::newRow("page down") << int(Qt::Key_PageDown) << 4 << 3;
        QTest::newRow("page up at the top") << int(Qt::Key_PageUp) << 10 << 10;
        QTest::newRow("page down at off") << int(Qt::Key_PageDown) << 0 << 0;
        QTest::newRow("home") << int(Qt::Key_Home) << 7 << 0;
        QTest::newRow("end") << int(Qt::Key_End) << 2 << 10;
        QTest::newRow("up arrow is the volume's") << int(Qt::Key_Up) << 4 << -1;
        QTest::newRow("right arrow is next song's") << int(Qt::Key_Right) << 4 << -1;
        QTest::newRow("return") << int(Qt::Key_Return) << 4 << -1;
    }

    void bassKeysStepWholeLevelsInRange()
    {
        QFETCH(int, key);
        QFETCH(int, level);
        QFETCH(int, target);
        // The bass and the slider share stepFor, so a key means the same step on both; the range
        // and the step size come in with bassTarget or sliderTarget.
        const std::optional<KeyMap::Step> step = KeyMap::stepFor(key);
        QCOMPARE(step ? KeyMap::bassTarget(*step, level) : -1, target);
    }

    void onlyLLikesARowAndNoShortcutDoes()
    {
        QVERIFY(KeyMap::likesRow(Qt::Key_L));
        // Were L a shortcut as well, one press could both like a row and run an operation.
        QVERIFY(!KeyMap::isShortcut(Qt::Key_L));
        // The last entry is the character code of a small l, 108, while Qt::Key_L has the value
        // 76. Accepting it would mean that character codes and key codes had been mixed up.
        for (int key : {int(Qt::Key_Space), int(Qt::Key_Return), int(Qt::Key_S), int(Qt::Key_R),
                        int(Qt::Key_K), int('l')})
            QVERIFY2(!KeyMap::likesRow(key), qPrintable(QString::number(key)));
    }
};

// No application object is made, since these tests pass plain values to KeyMap and need neither an
// event loop nor a window.
QTEST_APPLESS_MAIN(TestKeyMap)
#include "tst_keymap.moc"
