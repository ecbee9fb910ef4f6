// The wait for a song's host on a fake clock: when a wait starts afresh and
// when it goes on at the pace it had reached.
#include "engine/OutageWait.h"
#include "engine/RetryPolicy.h"

#include <QList>
#include <QTest>

namespace {

enum class Act
{
    Cut,     // the song was cut while wanted
    Play,    // the listener asked for the song again
    Try,     // a try was made
    Resumed, // sound came again
    OpenedAnother,
};

// The clock is set to atMs before the act is carried out, so the steps of a script must be in
// order of time.
struct Step
{
    qint64 atMs;
    Act act;
};

} // namespace

Q_DECLARE_METATYPE(QList<Step>)

class TestOutageWait : public QObject
{
    Q_OBJECT

private slots:
    // Each row runs its steps, moves the clock to checkAtMs and then expects the tries counted,
    // the time since the wait began and the delay before the next try.
    void wait_data()
    {
        QTest::addColumn<QList<Step>>("steps");
        QTest::addColumn<qint64>("checkAtMs");
        QTest::addColumn<int>("tries");
        QTest::addColumn<qint64>("elapsedMs");
        QTest::addColumn<qint64>("delayMs"); // -1: give up

        // Cut at 0, tried four times, sounding again at 20 s.
        const QList<Step> resumed = {{0, Act::Cut},    {500, Act::Try},  {1500, Act::Try},
                                     {3500, Act::Try}, {7500, Act::Try}, {20'000, Act::Resumed}};
        // Returns a new list, leaving the shared script unchanged for the next row.
        const auto then = [resumed](const QList<Step>& more) { return resumed + more; };
        const qint64 back = OutageWait::kBackForGoodMs;

        QTest::newRow("a first cut") << QList<Step>{{1000, Act::Cut}} << qint64(1000) << 0
                                     << qint64(0) << RetryPolicy::kFirstMs;
        // With no try made the delay is kFirstMs, after two it is four times that.
        QTest::newRow("tries paced")
            << QList<Step>{{0, Act::Cut}, {500, Act::Try}, {1500, Act::Try}} << qint64(1500) << 2
            << qint64(1500) << 4 * RetryPolicy::kFirstMs;
        // One millisecond short of back for good: the old wait goes on. Its four tries still
        // count, and its time runs from the first cut at 0, the seconds of sound included.
        QTest::newRow("cut again soon after sounding")
            << then({{20'000 + back - 1, Act::Cut}}) << 20'000 + back - 1 << 4 << 20'000 + back - 1
            << RetryPolicy::kEarlyMs;
        // Exactly kBackForGoodMs after sounding is long enough: tries and time start from nothing.
        QTest::newRow("cut again long after sounding")
            << then({{20'000 + back, Act::Cut}}) << 20'000 + back << 0 << qint64(0)
            << RetryPolicy::kFirstMs;
        // Only 1 s after sounding, where a Cut would go on with the old wait. A listener's request
        // starts afresh regardless.
        QTest::newRow("asked for again soon after sounding")
            << then({{21'000, Act::Play}}) << qint64(21'000) << 0 << qint64(0)
            << RetryPolicy::kFirstMs;
        QTest::newRow("another song cut soon after")
            << then({{20'500, Act::OpenedAnother}, {21'000, Act::Cut}}) << qint64(21'000) << 0
            << qint64(0) << RetryPolicy::kFirstMs;
        // The limits belong to the later phase: at exactly kEarlyPhaseMs the pace is already the
        // late one, and at exactly kGiveUpMs there is no further try.
        QTest::newRow("two minutes in")
            << QList<Step>{{0, Act::Cut}, {500, Act::Try}} << RetryPolicy::kEarlyPhaseMs << 1
            << RetryPolicy::kEarlyPhaseMs << RetryPolicy::kLateMs;
        QTest::newRow("half an hour in: give up")
            << QList<Step>{{0, Act::Cut}, {500, Act::Try}} << RetryPolicy::kGiveUpMs << 1
            << RetryPolicy::kGiveUpMs << qint64(-1);
        // The song sounds for 2 s and then for 3.5 s, too short to count as back. The time
        // therefore still runs from 0 and reaches kGiveUpMs.
        QTest::newRow("dropping again and again never restarts the pace")
            << QList<Step>{{0, Act::Cut},    {500, Act::Try},  {1000, Act::Resumed},
                           {3000, Act::Cut}, {5000, Act::Try}, {5500, Act::Resumed},
                           {9000, Act::Cut}}
            << RetryPolicy::kGiveUpMs << 2 << RetryPolicy::kGiveUpMs << qint64(-1);
    }

    void wait()
    {
        QFETCH(QList<Step>, steps);
        QFETCH(qint64, checkAtMs);
        QFETCH(int, tries);
        QFETCH(qint64, elapsedMs);
        QFETCH(qint64, delayMs);
        qint64 now = 0;
        // The clock reads now by reference, so setting the variable is all it takes to let time
        // pass.
        OutageWait wait([&] { return now; });
        for (const Step& step : steps) {
            now = step.atMs;
            switch (step.act) {
            case Act::Cut:
                wait.begin();
                break;
            case Act::Play:
                wait.beginAfresh();
                break;
            case Act::Try:
                wait.tried();
                break;
            case Act::Resumed:
                wait.end();
                break;
            case Act::OpenedAnother:
                wait.forgetResumed();
                break;
            }
        }
        now = checkAtMs;
        QCOMPARE(wait.tries(), tries);
        QCOMPARE(wait.elapsedMs(), elapsedMs);
        // No delay at all means giving up, which the table writes as -1.
        QCOMPARE(wait.nextDelayMs().value_or(-1), delayMs);
    }
};

QTEST_GUILESS_MAIN(TestOutageWait)
#include "tst_outagewait.moc"
