// The junk check on a fake clock: what a song that turned into zeros or
// noise looks like, and what must not be taken for it.
#include "engine/JunkDetector.h"

#include <QTest>

namespace {

using Verdict = JunkDetector::Verdict;
constexpr qint64 kMiB = 1024 * 1024;

// One observation of a script: at time ms, this happened.
struct Step
{
    enum Kind
    {
        Sound, // the cache took in sound after bytes were read
        DecoderFailure,
    };
    qint64 atMs;
    Kind kind;
    qint64 bytes = 0;
};

} // namespace

Q_DECLARE_METATYPE(QList<Step>)

class TestJunkDetector : public QObject
{
    Q_OBJECT

private slots:
    void verdict_data()
    {
        QTest::addColumn<QList<Step>>("steps");
        QTest::addColumn<qint64>("checkAtMs");
        QTest::addColumn<qint64>("bytesRead");
        QTest::addColumn<int>("expected");

        QTest::newRow("sound as it is read") << QList<Step>{{100, Step::Sound, 60 * kMiB}}
                                             << qint64(200) << 61 * kMiB << int(Verdict::Fine);
        QTest::newRow("a big tag before the sound")
            << QList<Step>{} << qint64(200) << 4 * kMiB << int(Verdict::Fine);
        QTest::newRow("read on with no sound") << QList<Step>{{100, Step::Sound, 2 * kMiB}}
                                               << qint64(200) << 11 * kMiB << int(Verdict::Junk);
        QTest::newRow("one damaged frame") << QList<Step>{{1000, Step::DecoderFailure}}
                                           << qint64(3000) << qint64(0) << int(Verdict::Fine);
        QTest::newRow("noise: failing on and on")
            << QList<Step>{{1000, Step::DecoderFailure},
                           {1400, Step::DecoderFailure},
                           {1800, Step::DecoderFailure},
                           {2100, Step::DecoderFailure}}
            << qint64(2200) << qint64(0) << int(Verdict::Undecodable);
        QTest::newRow("failures far apart")
            << QList<Step>{{1000, Step::DecoderFailure}, {2100, Step::DecoderFailure}}
            << qint64(2200) << qint64(0) << int(Verdict::Fine);
    }

    void verdict()
    {
        QFETCH(QList<Step>, steps);
        QFETCH(qint64, checkAtMs);
        QFETCH(qint64, bytesRead);
        QFETCH(int, expected);
        qint64 now = 0;
        JunkDetector detector([&] { return now; });
        for (const Step& step : steps) {
            now = step.atMs;
            // Checks come every few tens of milliseconds.
            (void)detector.check(0);
            if (step.kind == Step::Sound)
                detector.soundArrived(step.bytes);
            else
                detector.decoderFailed();
        }
        now = checkAtMs;
        QCOMPARE(int(detector.check(bytesRead)), expected);
    }

    // A process stopped (a laptop asleep) between two failures of the
    // decoder: the time it was stopped does not make one damaged frame noise.
    void timeWhileStoppedDoesNotCount_data()
    {
        QTest::addColumn<qint64>("stoppedMs");
        QTest::newRow("two seconds") << qint64(2000);
        QTest::newRow("a night") << qint64(8 * 3600'000);
    }

    void timeWhileStoppedDoesNotCount()
    {
        QFETCH(qint64, stoppedMs);
        qint64 now = 0;
        JunkDetector detector([&] { return now; });
        for (; now <= 500; now += 50) {
            if (now == 300)
                detector.decoderFailed();
            QCOMPARE(detector.check(0), Verdict::Fine);
        }
        now += stoppedMs;
        detector.decoderFailed();
        QCOMPARE(detector.check(0), Verdict::Fine);
        QCOMPARE(detector.lastGapMs(), stoppedMs + 50);
    }
};

QTEST_GUILESS_MAIN(TestJunkDetector)
#include "tst_junkdetector.moc"
