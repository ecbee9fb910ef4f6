// The stall check on a fake clock: what a song that stops coming looks like,
// and what must not be taken for it.
#include "engine/StallDetector.h"

#include <QTest>

namespace {

using Verdict = StallDetector::Verdict;

// One observation of a script: at time ms, this happened.
enum class Event
{
    Position,
    Data,
    Trouble,
    DecoderFailure,
};

// The detector is not checked between the steps. It hears of each event at its time and gives its
// one verdict at the end of the script.
struct Step
{
    qint64 atMs;
    Event event;
};

// A song whose playback has begun, with the other fields at their defaults. The cases below change
// single fields of it.
StallDetector::Situation playingWith(bool pausedForCache = false)
{
    StallDetector::Situation situation;
    situation.restarted = true;
    situation.pausedForCache = pausedForCache;
    return situation;
}

} // namespace

Q_DECLARE_METATYPE(QList<Step>)
Q_DECLARE_METATYPE(StallDetector::Situation)

class TestStallDetector : public QObject
{
    Q_OBJECT

private slots:
    void verdict_data()
    {
        QTest::addColumn<QList<Step>>("steps");
        QTest::addColumn<StallDetector::Situation>("situation");
        QTest::addColumn<qint64>("checkAtMs");
        QTest::addColumn<int>("expected");

        const QList<Step> none;
        StallDetector::Situation paused = playingWith();
        paused.paused = true;
        StallDetector::Situation junk = playingWith();
        junk.demuxerBusy = true;
        junk.readStuck = true;
        // One byte over the limit, the least growth that is more than kJunkBytes.
        junk.residentGrowth = StallDetector::kJunkBytes + 1;
        // The same growth, but the reading goes on. This one field decides between Junk and Fine
        // in the last two rows.
        StallDetector::Situation growingButReading = junk;
        growingButReading.readStuck = false;

        // The position last moved 200 ms before the check. That the detector itself is 4.1 s old
        // does not matter.
        QTest::newRow("moving") << QList<Step>{{3900, Event::Position}} << playingWith()
                                << qint64(4100) << int(Verdict::Fine);
        // With no event at all the time counts from the detector's making at 0, and exactly 4 s is
        // already too long.
        QTest::newRow("still for 4 s")
            << none << playingWith() << qint64(4000) << int(Verdict::Frozen);
        QTest::newRow("still, but paused")
            << none << paused << qint64(60'000) << int(Verdict::Fine);
        // The position has stood still for 5 s, but while the player waits for its cache the data
        // counts too, and that came 2 s ago. In the next row it came 4.5 s ago.
        QTest::newRow("waiting for a slow host whose data comes")
            << QList<Step>{{3000, Event::Data}} << playingWith(true) << qint64(5000)
            << int(Verdict::Fine);
        QTest::newRow("waiting for data that stopped")
            << QList<Step>{{500, Event::Data}} << playingWith(true) << qint64(5000)
            << int(Verdict::Frozen);
        // 7 s without movement would be a freeze, but trouble reported 5 s ago gives the network
        // layer time to retry.
        QTest::newRow("the network layer retrying")
            << QList<Step>{{2000, Event::Trouble}} << playingWith() << qint64(7000)
            << int(Verdict::Fine);
        // The second report is only 2 s old and still does not help: new trouble does not extend
        // the time given by the first, or a dead host could hold the song for good.
        QTest::newRow("the network layer retrying in vain")
            << QList<Step>{{2000, Event::Trouble}, {6000, Event::Trouble}} << playingWith()
            << qint64(8000) << int(Verdict::Frozen);
        QTest::newRow("its retries over") << QList<Step>{{2000, Event::Trouble}} << playingWith()
                                          << qint64(9000) << int(Verdict::Frozen);
        QTest::newRow("one damaged frame")
            << QList<Step>{{1000, Event::DecoderFailure}, {1500, Event::Position}} << playingWith()
            << qint64(3000) << int(Verdict::Fine);
        // Four failures at most 400 ms apart, over 1.1 s. The position moving at 2100 does not
        // save the song, since noise can move it too.
        QTest::newRow("noise: failing on and on")
            << QList<Step>{{1000, Event::DecoderFailure},
                           {1400, Event::DecoderFailure},
                           {1800, Event::DecoderFailure},
                           {2100, Event::Position},
                           {2100, Event::DecoderFailure}}
            << playingWith() << qint64(2200) << int(Verdict::Undecodable);
        // The position moved just 100 ms before the check: junk is told at once, without waiting
        // for the song to stand still.
        QTest::newRow("memory grows on one place")
            << QList<Step>{{1000, Event::Position}} << junk << qint64(1100) << int(Verdict::Junk);
        QTest::newRow("memory grows while reading")
            << QList<Step>{{1000, Event::Position}} << growingButReading << qint64(1100)
            << int(Verdict::Fine);
    }

    void verdict()
    {
        QFETCH(QList<Step>, steps);
        QFETCH(StallDetector::Situation, situation);
        QFETCH(qint64, checkAtMs);
        QFETCH(int, expected);
        qint64 now = 0;
        // The detector sees time only through now, which must be set before each call that is
        // meant to happen at that time.
        StallDetector detector([&] { return now; });
        for (const Step& step : steps) {
            now = step.atMs;
            switch (step.event) {
            case Event::Position:
                detector.positionMoved();
                break;
            case Event::Data:
                detector.dataArrived();
                break;
            case Event::Trouble:
                detector.networkTrouble();
                break;
            case Event::DecoderFailure:
                detector.decoderFailed();
                break;
            }
        }
        now = checkAtMs;
        QCOMPARE(int(detector.check(situation)), expected);
    }

    // A process stopped for a minute (a laptop asleep) finds its song as it
    // left it: the minute does not count, the seconds after it do.
    void timeWhileStoppedDoesNotCount_data()
    {
        // Two seconds is less than the time that makes a freeze, the other two are far more. All
        // must be noticed as a gap.
        QTest::addColumn<qint64>("stoppedMs");
        QTest::newRow("two seconds") << qint64(2000);
        QTest::newRow("a minute") << qint64(60'000);
        QTest::newRow("a night") << qint64(8 * 3600'000);
    }

    void timeWhileStoppedDoesNotCount()
    {
        QFETCH(qint64, stoppedMs);
        qint64 now = 0;
        StallDetector detector([&] { return now; });
        // Checks 50 ms apart show the detector its usual rhythm. The last is at 1000, and the loop
        // leaves now at 1050.
        for (now = 0; now <= 1000; now += 50) {
            detector.positionMoved();
            QCOMPARE(detector.check(playingWith()), Verdict::Fine);
        }
        now += stoppedMs;
        // For a minute's stop this comes 60,050 ms after the last movement and must still be Fine.
        QCOMPARE(detector.check(playingWith()), Verdict::Fine);
        // The gap runs from the last check at 1000, hence the 50 ms on top: a stop of 2000 gives
        // 3050 - 1000 = 2050.
        QCOMPARE(detector.lastGapMs(), stoppedMs + 50);
        // Nothing moves after waking: after the usual four seconds it is cut.
        const qint64 woke = now;
        // The 100 ms kept clear on either side of kFrozenMs leave room for the little time that
        // passed around the stop itself.
        for (; now < woke + StallDetector::kFrozenMs - 100; now += 50)
            QCOMPARE(detector.check(playingWith()), Verdict::Fine);
        // This step is longer than 50 ms but has to count as ordinary time, or the freeze would
        // not be seen.
        now = woke + StallDetector::kFrozenMs + 100;
        QCOMPARE(detector.check(playingWith()), Verdict::Frozen);
    }
};

QTEST_GUILESS_MAIN(TestStallDetector)
#include "tst_stalldetector.moc"
