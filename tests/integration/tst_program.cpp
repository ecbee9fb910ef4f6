// The program as a person starts it, in the cases where it must not show a window.
#include "support/SongServer.h"

#include <QProcess>
#include <QTest>

#include <QFileInfo>

#include <optional>

namespace {

struct Ended
{
    int code = -1;
    QString said; // on the standard error
};

// Runs the program offscreen in a private mount namespace after mount has
// changed its files; nothing when no such namespace can be made here. It
// must end by itself: no window waits for someone to close it.
std::optional<Ended> runUnder(const QString& mount)
{
    QProcess probe;
    probe.start(QStringLiteral("unshare"), {QStringLiteral("--mount"), QStringLiteral("true")});
    if (!probe.waitForFinished() || probe.exitCode() != 0)
        return std::nullopt;
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral("unshare"),
                  {QStringLiteral("--mount"), QStringLiteral("sh"), QStringLiteral("-c"),
                   mount + QStringLiteral(" && exec '%1'").arg(QStringLiteral(TAVRO_PROGRAM))});
    if (!program.waitForFinished(20000) || program.exitStatus() != QProcess::NormalExit)
        return Ended{};
    return Ended{program.exitCode(), QString::fromLocal8Bit(program.readAllStandardError())};
}

} // namespace

class TestProgram : public QObject
{
    Q_OBJECT

private slots:
    void withoutLibmpvSaysSoAndExits()
    {
        // Hide libmpv by covering it with an empty file, the way a missing
        // package would leave the program.
        const QString library =
            QFileInfo(QStringLiteral("/usr/lib/x86_64-linux-gnu/libmpv.so.2")).canonicalFilePath();
        if (library.isEmpty())
            QSKIP("libmpv is not installed where expected");
        const std::optional<Ended> ended =
            runUnder(QStringLiteral("mount --bind /dev/null '%1'").arg(library));
        if (!ended)
            QSKIP("cannot make a private mount namespace here (needs root)");
        QCOMPARE(ended->code, 1);
        QVERIFY2(ended->said.contains(QStringLiteral("libmpv.so.2")), qPrintable(ended->said));
    }

    void withoutItsCertificateSaysWhichAndExits()
    {
        // The deployment's CA lies in the demo's folder: an empty folder
        // over it is a deployment that lost its certificate file.
        const QString caFile = SongServer::caFile();
        const std::optional<Ended> ended = runUnder(
            QStringLiteral("mount -t tmpfs none '%1'").arg(QFileInfo(caFile).absolutePath()));
        if (!ended)
            QSKIP("cannot make a private mount namespace here (needs root)");
        QCOMPARE(ended->code, 1);
        QVERIFY2(ended->said.contains(caFile) &&
                     ended->said.contains(QStringLiteral("No such file or directory")),
                 qPrintable(ended->said));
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
