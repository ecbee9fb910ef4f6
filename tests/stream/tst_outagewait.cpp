// The wait for a song's host on a fake clock: when a wait starts afresh, when
// it goes on at the pace it had reached, and how each try asks for the song.
#include "stream/OutageWait.h"
#include "stream/RetryPolicy.h"

#include <QList>
#include <QString>
#include <QTest>

#include <algorithm>

namespace {

enum class Act
{
    Cut,     // the song was cut while wanted
    Play,    // the listener asked for the song again
    Try,     // a try was made
    Resumed, // sound came again
    OpenedAnother,
    Answered, // the host answered the try under way
};

struct Step
{
    qint64 atMs;
    Act act;
};

} // namespace

Q_DECLARE_METATYPE(QList<Step>)

namespace {

// Plays the steps on the wait, the clock moved to each; returns how each try
// asked for the song: R for a range from the place, T for a read through.
QString run(OutageWait& wait, qint64& now, const QList<Step>& steps)
{
    QString asked;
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
            asked += wait.readsThrough() ? u'T' : u'R';
            break;
        case Act::Answered:
            wait.answered();
            break;
        case Act::Resumed:
            wait.end();
            break;
        case Act::OpenedAnother:
            wait.forgetResumed();
            break;
        }
    }
    return asked;
}

} // namespace

class TestOutageWait : public QObject
{
    Q_OBJECT

private slots:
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
        const auto then = [resumed](const QList<Step>& more) { return resumed + more; };
        const qint64 back = OutageWait::kBackForGoodMs;

        QTest::newRow("a first cut") << QList<Step>{{1000, Act::Cut}} << qint64(1000) << 0
                                     << qint64(0) << RetryPolicy::kFirstMs;
        QTest::newRow("tries paced")
            << QList<Step>{{0, Act::Cut}, {500, Act::Try}, {1500, Act::Try}} << qint64(1500) << 2
            << qint64(1500) << 4 * RetryPolicy::kFirstMs;
        QTest::newRow("cut again soon after sounding")
            << then({{20'000 + back - 1, Act::Cut}}) << 20'000 + back - 1 << 4 << 20'000 + back - 1
            << RetryPolicy::kEarlyMs;
        QTest::newRow("cut again long after sounding")
            << then({{20'000 + back, Act::Cut}}) << 20'000 + back << 0 << qint64(0)
            << RetryPolicy::kFirstMs;
        QTest::newRow("asked for again soon after sounding")
            << then({{21'000, Act::Play}}) << qint64(21'000) << 0 << qint64(0)
            << RetryPolicy::kFirstMs;
        QTest::newRow("another song cut soon after")
            << then({{20'500, Act::OpenedAnother}, {21'000, Act::Cut}}) << qint64(21'000) << 0
            << qint64(0) << RetryPolicy::kFirstMs;
        QTest::newRow("two minutes in")
            << QList<Step>{{0, Act::Cut}, {500, Act::Try}} << RetryPolicy::kEarlyPhaseMs << 1
            << RetryPolicy::kEarlyPhaseMs << RetryPolicy::kLateMs;
        QTest::newRow("half an hour in: give up")
            << QList<Step>{{0, Act::Cut}, {500, Act::Try}} << RetryPolicy::kGiveUpMs << 1
            << RetryPolicy::kGiveUpMs << qint64(-1);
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
        OutageWait wait([&] { return now; });
        run(wait, now, steps);
        now = checkAtMs;
        QCOMPARE(wait.tries(), tries);
        QCOMPARE(wait.elapsedMs(), elapsedMs);
        QCOMPARE(wait.nextDelayMs().value_or(-1), delayMs);
    }

    // A host may answer a ranged resume wrongly or not at all, so a try after
    // one it answered reads through to the place; while nobody answers, in
    // the early tries, each asks for the range, so a host back is heard from
    // the place at once.
    void howEachTryAsks_data()
    {
        QTest::addColumn<QList<Step>>("steps");
        QTest::addColumn<QString>("asked");
        const auto tries = [](QList<qint64> at, QList<qint64> answeredAt = {}) {
            QList<Step> steps = {{0, Act::Cut}};
            for (qint64 ms : at)
                steps.append({ms, Act::Try});
            for (qint64 ms : answeredAt)
                steps.append({ms, Act::Answered});
            std::stable_sort(steps.begin(), steps.end(),
                             [](const Step& a, const Step& b) { return a.atMs < b.atMs; });
            return steps;
        };
        const qint64 late = RetryPolicy::kEarlyPhaseMs;
        QTest::newRow("nobody answers")
            << tries({500, 1500, 3500, 7500, 11'500}) << QStringLiteral("RRRRR");
        QTest::newRow("every try answered")
            << tries({500, 1500, 3500, 7500}, {600, 1600, 3600}) << QStringLiteral("RTRT");
        QTest::newRow("answered once, then silent")
            << tries({500, 1500, 3500, 7500}, {600}) << QStringLiteral("RTTT");
        QTest::newRow("past the early tries, alternating unanswered")
            << tries({500, late, late + 15'000, late + 30'000}) << QStringLiteral("RTRT");
        QTest::newRow("a cut soon after sounding goes on as it was")
            << QList<Step>{{0, Act::Cut},    {500, Act::Try},      {600, Act::Answered},
                           {1500, Act::Try}, {2000, Act::Resumed}, {2100, Act::Answered},
                           {3000, Act::Cut}, {7000, Act::Try}}
            << QStringLiteral("RTT");
        QTest::newRow("asked for again: a range first")
            << QList<Step>{{0, Act::Cut},    {500, Act::Try},   {600, Act::Answered},
                           {1500, Act::Try}, {1600, Act::Play}, {1700, Act::Try}}
            << QStringLiteral("RTR");
    }

    void howEachTryAsks()
    {
        QFETCH(QList<Step>, steps);
        QFETCH(QString, asked);
        qint64 now = 0;
        OutageWait wait([&] { return now; });
        QCOMPARE(run(wait, now, steps), asked);
    }
};

QTEST_GUILESS_MAIN(TestOutageWait)
#include "tst_outagewait.moc"
