// The pace of the tries while a song's host does not answer.
#include "stream/RetryPolicy.h"

#include <QTest>

class TestRetryPolicy : public QObject
{
    Q_OBJECT

private slots:
    void delay_data()
    {
        QTest::addColumn<qint64>("outageMs");
        QTest::addColumn<int>("triesMade");
        QTest::addColumn<qint64>("expected"); // -1: give up
        QTest::newRow("first try, at once") << qint64(0) << 0 << qint64(500);
        QTest::newRow("second") << qint64(600) << 1 << qint64(1000);
        QTest::newRow("third") << qint64(1700) << 2 << qint64(2000);
        QTest::newRow("fourth, at the early pace") << qint64(3800) << 3 << qint64(4000);
        QTest::newRow("fifth") << qint64(7800) << 4 << qint64(4000);
        QTest::newRow("many tries in") << qint64(60'000) << 40 << qint64(4000);
        QTest::newRow("last early second") << qint64(119'999) << 25 << qint64(4000);
        QTest::newRow("two minutes in") << qint64(120'000) << 25 << qint64(15'000);
        QTest::newRow("ten minutes in") << qint64(600'000) << 60 << qint64(15'000);
        QTest::newRow("a try that hung long") << qint64(125'000) << 1 << qint64(15'000);
        QTest::newRow("just short of half an hour") << qint64(1'799'999) << 130 << qint64(15'000);
        QTest::newRow("half an hour: give up") << qint64(1'800'000) << 131 << qint64(-1);
        QTest::newRow("long after") << qint64(7'200'000) << 9 << qint64(-1);
    }

    void delay()
    {
        QFETCH(qint64, outageMs);
        QFETCH(int, triesMade);
        QFETCH(qint64, expected);
        const std::optional<qint64> delay = RetryPolicy::delayMs(outageMs, triesMade);
        QCOMPARE(delay.value_or(-1), expected);
    }

    // Whatever the tries, the pace never breaks the promise: the first within
    // a second, then at least every 4 s for two minutes (a host back is heard
    // within 5 s, fetch included) and every 15 s after,
    // and never giving up before half an hour.
    void paceOverAWholeOutage()
    {
        qint64 now = 0;
        int tries = 0;
        while (const std::optional<qint64> delay = RetryPolicy::delayMs(now, tries)) {
            QVERIFY(*delay > 0);
            QVERIFY(*delay <= (tries == 0 ? 1000 : now < 120'000 ? 4000 : 15'000));
            now += *delay;
            ++tries;
        }
        QVERIFY(now >= 30 * 60'000);
        QVERIFY2(tries < 200, qPrintable(QString::number(tries)));
    }
};

QTEST_GUILESS_MAIN(TestRetryPolicy)
#include "tst_retrypolicy.moc"
