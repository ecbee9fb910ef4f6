// The program as a person starts it, in the cases where it must not show a window.
#include "support/SongServer.h"

#include <QProcess>
#include <QTest>

#include <QFileInfo>

class TestProgram : public QObject
{
    Q_OBJECT

private slots:
    void withoutLibmpvSaysSoAndExits()
    {
        // Hide libmpv in a private mount namespace by covering it with an
        // empty file, the way a missing package would leave the program.
        const QString library =
            QFileInfo(QStringLiteral("/usr/lib/x86_64-linux-gnu/libmpv.so.2")).canonicalFilePath();
        if (library.isEmpty())
            QSKIP("libmpv is not installed where expected");
        QProcess probe;
        probe.start(QStringLiteral("unshare"), {QStringLiteral("--mount"), QStringLiteral("true")});
        if (!probe.waitForFinished() || probe.exitCode() != 0)
            QSKIP("cannot make a private mount namespace here (needs root)");

        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program.setProcessEnvironment(environment);
        const QString script = QStringLiteral("mount --bind /dev/null '%1' && exec '%2'")
                                   .arg(library, QStringLiteral(TAVRO_PROGRAM));
        program.start(QStringLiteral("unshare"), {QStringLiteral("--mount"), QStringLiteral("sh"),
                                                  QStringLiteral("-c"), script});
        QVERIFY(program.waitForFinished(20000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 1);
        const QString diagnostic = QString::fromLocal8Bit(program.readAllStandardError());
        QVERIFY2(diagnostic.contains(QStringLiteral("libmpv.so.2")), qPrintable(diagnostic));
    }

    void withLibmpvThatWillNotStartSaysWhichCallFailed_data()
    {
        QTest::addColumn<QString>("failing");
        QTest::newRow("mpv_create") << "create";
        QTest::newRow("mpv_initialize") << "initialize";
    }

    void withLibmpvThatWillNotStartSaysWhichCallFailed()
    {
        QFETCH(QString, failing);
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("LD_LIBRARY_PATH"),
                           QStringLiteral(TAVRO_FAKE_LIBMPV_DIR));
        environment.insert(QStringLiteral("TAVRO_FAKE_MPV_FAIL"), failing);
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(TAVRO_PROGRAM));
        // It ends at once by itself: no window waits for someone to close it.
        QVERIFY(program.waitForFinished(20000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 1);
        const QString diagnostic = QString::fromLocal8Bit(program.readAllStandardError());
        QVERIFY2(diagnostic.contains(QStringLiteral("mpv_") + failing + QStringLiteral(" failed")),
                 qPrintable(diagnostic));
    }
};

QTEST_GUILESS_MAIN(TestProgram)
#include "tst_program.moc"
