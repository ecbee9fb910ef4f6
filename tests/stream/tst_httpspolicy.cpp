// The deployment's CA, checked at start-up: one that cannot serve is a fault
// of the deployment, named with its file, rather than every song failing
// as if its host were down.
#include "stream/HttpsPolicy.h"
#include "support/SongServer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestHttpsPolicy : public QObject
{
    Q_OBJECT

private slots:
    void anUnusableCaIsAProblem_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("why");
        QTest::newRow("missing") << "gone/ca.pem"
                                 << "No such file or directory";
        QTest::newRow("a folder") << "folder"
                                  << "";
        QTest::newRow("not a certificate") << "page.html"
                                           << "no certificate";
    }

    void anUnusableCaIsAProblem()
    {
        QFETCH(QString, name);
        QFETCH(QString, why);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
        QFile page(dir.filePath(QStringLiteral("page.html")));
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.write("<html>502 Bad Gateway</html>\n");
        page.close();
        const QString caFile = dir.filePath(name);
        const QString problem = HttpsPolicy::trustProblem(caFile);
        QVERIFY2(problem.contains(caFile) && problem.contains(why), qPrintable(problem));
    }

    void aUsableCaIsNoProblem()
    {
        QCOMPARE(HttpsPolicy::trustProblem(SongServer::caFile()), QString());
        QCOMPARE(HttpsPolicy::trustProblem(QString()), QString());
    }
};

QTEST_GUILESS_MAIN(TestHttpsPolicy)
#include "tst_httpspolicy.moc"
