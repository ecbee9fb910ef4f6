// The sound output's verdict on a fake clock: which of libmpv's reports lose
// the output or bring it back, whether positions are heard, and the pace of
// the tries to reopen it.
#include "engine/AudioOutputWait.h"

#include <QList>
#include <QString>
#include <QTest>

namespace {

// A step: at a time, libmpv reports an output ("" for none open), or "try"
// for a reopening about to be made.
struct Step
{
    qint64 atMs;
    QByteArray report;
};

const QByteArray kTry = "try";

} // namespace

Q_DECLARE_METATYPE(QList<Step>)

class TestAudioOutputWait : public QObject
{
    Q_OBJECT

private slots:
    void verdict_data()
    {
        QTest::addColumn<bool>("nullChosen");
        QTest::addColumn<QList<Step>>("steps");
        // Per step: L lost, B back, - nothing; then h or s for heard or not.
        QTest::addColumn<QString>("changes");
        QTest::addColumn<bool>("gone");

        QTest::newRow("a sound server from the start")
            << false << QList<Step>{{0, ""}, {100, "pulse"}} << "-s-h" << false;
        QTest::newRow("killed mid-song: none, then the null output")
            << false << QList<Step>{{0, "pulse"}, {5000, ""}, {5400, "null"}} << "-h-sLs" << true;
        QTest::newRow("no sound server at start-up")
            << false << QList<Step>{{0, ""}, {200, "null"}} << "-sLs" << true;
        QTest::newRow("a try that finds none keeps the verdict")
            << false << QList<Step>{{0, "null"}, {500, kTry}, {501, ""}, {510, "null"}}
            << "Ls-s-s-s" << true;
        QTest::newRow("back at a try")
            << false << QList<Step>{{0, "null"}, {500, kTry}, {501, ""}, {505, "pulse"}}
            << "Ls-s-sBh" << false;
        QTest::newRow("the device reopened on the same server")
            << false << QList<Step>{{0, "pulse"}, {10, ""}, {20, "pulse"}} << "-h-s-h" << false;
        QTest::newRow("another kind of output comes back")
            << false << QList<Step>{{0, "null"}, {900, "alsa"}} << "LsBh" << false;
        QTest::newRow("the null output asked for is heard")
            << true << QList<Step>{{0, ""}, {100, "null"}, {200, ""}, {300, "null"}} << "-s-h-s-h"
            << false;
        QTest::newRow("lost again after coming back")
            << false << QList<Step>{{0, "null"}, {500, "pulse"}, {9000, "null"}} << "LsBhLs"
            << true;
    }

    void verdict()
    {
        QFETCH(bool, nullChosen);
        QFETCH(QList<Step>, steps);
        QFETCH(QString, changes);
        QFETCH(bool, gone);
        qint64 now = 0;
        AudioOutputWait output([&now] { return now; }, nullChosen);
        QString seen;
        for (const Step& step : steps) {
            now = step.atMs;
            if (step.report == kTry) {
                output.tried();
                seen += QStringLiteral("-");
            } else {
                switch (output.reported(step.report)) {
                case AudioOutputWait::Change::None:
                    seen += u'-';
                    break;
                case AudioOutputWait::Change::Lost:
                    seen += u'L';
                    break;
                case AudioOutputWait::Change::Back:
                    seen += u'B';
                    break;
                }
            }
            seen += output.heard() ? u'h' : u's';
        }
        QCOMPARE(seen, changes);
        QCOMPARE(output.gone(), gone);
    }

    // Tried soon at first, then every two seconds for as long as it takes;
    // counted from the loss, afresh at each loss.
    void pace()
    {
        qint64 now = 1000;
        AudioOutputWait output([&now] { return now; }, false);
        QCOMPARE(output.reported("null"), AudioOutputWait::Change::Lost);
        QList<qint64> delays;
        for (int i = 0; i < 6; ++i) {
            delays.append(output.nextDelayMs());
            now += delays.last();
            output.tried();
        }
        QCOMPARE(delays, (QList<qint64>{500, 1000, 2000, 2000, 2000, 2000}));
        now += 3 * 60 * 60 * 1000;
        QCOMPARE(output.nextDelayMs(), AudioOutputWait::kSteadyMs);
        QCOMPARE(output.tries(), 6);
        QCOMPARE(output.elapsedMs(), 3 * 60 * 60 * 1000 + 9500);

        QCOMPARE(output.reported("pulse"), AudioOutputWait::Change::Back);
        now += 60'000;
        QCOMPARE(output.reported("null"), AudioOutputWait::Change::Lost);
        QCOMPARE(output.tries(), 0);
        QCOMPARE(output.elapsedMs(), 0);
        QCOMPARE(output.nextDelayMs(), AudioOutputWait::kFirstMs);
    }
};

QTEST_GUILESS_MAIN(TestAudioOutputWait)
#include "tst_audiooutputwait.moc"
