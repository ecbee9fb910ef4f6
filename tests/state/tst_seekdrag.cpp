// The seek slider's maths and its hold, on their own.
#include "state/SeekDrag.h"

#include <QTest>

// Drives a SeekDrag directly with tables of lengths, positions and slider moves, and checks what
// it answers. Times go in and come out in microseconds, while slider places are fractions of the
// song. The first table checks both conversions on a fresh object. The second replays a
// comma-separated script of reports and slider moves on one object, collects one answer per step,
// and then checks the position shown and whether the slider is still held.
class TestSeekDrag : public QObject
{
    Q_OBJECT

private slots:
    // The slider's place for a position, and the position a place stands for.
    void seekValueAndItsInverse_data()
    {
        // The duration and position are reported, and value is the slider place expected for them.
        // The target belongs to picked alone, a place chosen independently of the position.
        QTest::addColumn<qint64>("duration");
        QTest::addColumn<qint64>("position");
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("picked");
        QTest::addColumn<qint64>("target");
        QTest::newRow("half") << qint64(200'000'000) << qint64(100'000'000) << 0.5 << 0.5
                              << qint64(100'000'000);
        QTest::newRow("half way, a quarter picked")
            << qint64(200'000'000) << qint64(100'000'000) << 0.5 << 0.25 << qint64(50'000'000);
        // Without a length there is nothing to divide by, so the place is 0 and a pick of 0.7
        // leads to 0.
        QTest::newRow("no duration") << qint64(0) << qint64(5'000'000) << 0.0 << 0.7 << qint64(0);
        // The place is clamped: 12 s of 10 s gives 1.0, not 1.2.
        QTest::newRow("past the end")
            << qint64(10'000'000) << qint64(12'000'000) << 1.0 << 1.0 << qint64(10'000'000);
        QTest::newRow("far past the end")
            << qint64(100'000'000) << qint64(120'000'000) << 1.0 << 1.0 << qint64(100'000'000);
        // Whole milliseconds on both sides; a half rounds away from zero.
        QTest::newRow("rounds half up")
            << qint64(1'001'000) << qint64(0) << 0.0 << 0.5 << qint64(501'000);
        // Both times lose their part below a millisecond first: 1500 of 3000 ms is 0.5, and the
        // very end is 3'000'000, not 3'000'999.
        QTest::newRow("whole ms") << qint64(3'000'999) << qint64(1'500'500) << 0.5 << 1.0
                                  << qint64(3'000'000);
        // What remains is 1 of 3 ms, so the place is 1/3. Half of 3 ms is 1.5, which rounds to 2
        // ms.
        QTest::newRow("sub-millisecond")
            << qint64(3'999) << qint64(1'999) << 1.0 / 3 << 0.5 << qint64(2'000);
    }

    void seekValueAndItsInverse()
    {
        QFETCH(qint64, duration);
        QFETCH(qint64, position);
        QFETCH(double, value);
        QFETCH(double, picked);
        QFETCH(qint64, target);
        SeekDrag seek;
        seek.reportDuration(duration);
        seek.reportPosition(position);
        QCOMPARE(seek.value(), value);
        QCOMPARE(seek.target(picked), target);
    }

    // Steps against a 200 s song reported at 10 s: "report N" (a position
    // report, seconds), "length N", "begin", "move V", "end V", "reset".
    // Each step's answer (changed or not, or the seek target in seconds) and
    // then what shows.
    void aHeldSliderShowsItsPlace_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<qint64>("position");
        QTest::addColumn<bool>("dragging");
        // A comma separates steps, so no step may contain one.
        const auto list = [](const char* text) {
            return QString::fromLatin1(text).split(QLatin1Char(','));
        };
        QTest::newRow("reports move it") << list("report 11") << list("yes") << qint64(11) << false;
        QTest::newRow("the same report changes nothing")
            << list("report 10") << list("no") << qint64(10) << false;
        QTest::newRow("held: reports are dropped")
            << list("begin,report 11,report 12") << list("yes,no,no") << qint64(10) << true;
        QTest::newRow("held twice is one hold")
            << list("begin,begin") << list("yes,no") << qint64(10) << true;
        // Of 200 s, 0.5 is 100 s and 0.25 is 50 s. The repeated 0.5 moves nothing, hence the
        // single no.
        QTest::newRow("moving shows the place") << list("begin,move 0.5,move 0.5,move 0.25")
                                                << list("yes,yes,no,yes") << qint64(50) << true;
        // The release answers 150 but leaves the 100 s of the move showing, which is why the
        // report of 150 still counts as a change.
        QTest::newRow("the place shows until the engine answers")
            << list("begin,move 0.5,end 0.75,report 150") << list("yes,yes,150,yes") << qint64(150)
            << false;
        QTest::newRow("released where it was pressed")
            << list("begin,end 0.05") << list("yes,10") << qint64(10) << false;
        // The reset takes 10 s to 0 without ending the hold, so the report of 3 s is dropped.
        QTest::newRow("a new song while held: 0:00, still held")
            << list("begin,reset,report 3") << list("yes,yes,no") << qint64(0) << true;
        QTest::newRow("a new song: nothing to move when already at zero")
            << list("reset,reset") << list("yes,no") << qint64(0) << false;
        // The move is measured against the new length: half of 100 s is 50 s, where the old length
        // would give 100 s.
        QTest::newRow("a length report while held still counts")
            << list("begin,length 100,move 0.5") << list("yes,yes,yes") << qint64(50) << true;
    }

    void aHeldSliderShowsItsPlace()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, answers);
        QFETCH(qint64, position);
        QFETCH(bool, dragging);
        constexpr qint64 kSecond = 1'000'000;
        SeekDrag seek;
        QVERIFY(seek.reportDuration(200 * kSecond));
        QVERIFY(seek.reportPosition(10 * kSecond));
        const auto yesNo = [](bool changed) {
            return changed ? QStringLiteral("yes") : QStringLiteral("no");
        };
        QStringList given;
        for (const QString& step : std::as_const(steps)) {
            const QString verb = step.section(QLatin1Char(' '), 0, 0);
            // Empty for a step without a space, such as begin.
            const QString argument = step.section(QLatin1Char(' '), 1);
            if (verb == QLatin1String("report"))
                given.append(yesNo(seek.reportPosition(argument.toLongLong() * kSecond)));
            else if (verb == QLatin1String("length"))
                given.append(yesNo(seek.reportDuration(argument.toLongLong() * kSecond)));
            else if (verb == QLatin1String("begin"))
                given.append(yesNo(seek.begin()));
            else if (verb == QLatin1String("move"))
                given.append(yesNo(seek.move(argument.toDouble())));
            else if (verb == QLatin1String("end"))
                given.append(QString::number(seek.end(argument.toDouble()) / kSecond));
            else if (verb == QLatin1String("reset"))
                given.append(yesNo(seek.reset()));
            else
                QFAIL(qPrintable(step));
        }
        // Comparing the whole list also catches a wrong answer in the middle that later steps
        // would hide from the final state.
        QCOMPARE(given, answers);
        QCOMPARE(seek.position(), position * kSecond);
        QCOMPARE(seek.dragging(), dragging);
    }
};

// No application object is created, as these calls answer directly and need no event loop.
QTEST_APPLESS_MAIN(TestSeekDrag)
#include "tst_seekdrag.moc"
