// The CA file handed to libmpv, which trusts only that one file: the system
// store must stay trusted beside the deployment's CA, each certificate
// starting on a line of its own.
#include "engine/TrustBundle.h"
#include "support/SongServer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestTrustBundle : public QObject
{
    Q_OBJECT

private slots:
    void joinsTheSystemStoreAndTheCa_data()
    {
        QTest::addColumn<QByteArray>("ca");
        QTest::newRow("demo CA") << contentsOf(SongServer::caFile());
        QByteArray unterminated = contentsOf(SongServer::caFile());
        unterminated.chop(1);
        QTest::newRow("no final newline") << unterminated;
    }

    void joinsTheSystemStoreAndTheCa()
    {
        QFETCH(QByteArray, ca);
        const QByteArray system = contentsOf(QString::fromLatin1(TrustBundle::kSystemStore));
        if (system.isEmpty())
            QSKIP("no system store on this machine");
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString caFile = dir.filePath(QStringLiteral("ca.txt"));
        QFile file(caFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(ca);
        file.close();

        TrustBundle bundle;
        const QString joined = bundle.write(caFile);
        QVERIFY(!joined.isEmpty());
        QCOMPARE(contentsOf(joined), system + "\n" + ca + "\n");
    }

    void noCaNeedsNoBundle()
    {
        TrustBundle bundle;
        QCOMPARE(bundle.write(QString()), QString());
    }

    // A CA that cannot be read is a fault of the deployment, named with its
    // file: no bundle is made that would fail every song.
    void anUnreadableCaIsAProblem_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("why");
        QTest::newRow("missing") << "gone/ca.pem"
                                 << "No such file or directory";
        QTest::newRow("a folder") << "folder"
                                  << "";
    }

    void anUnreadableCaIsAProblem()
    {
        QFETCH(QString, name);
        QFETCH(QString, why);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
        const QString caFile = dir.filePath(name);
        TrustBundle bundle;
        QCOMPARE(bundle.write(caFile), QString());
        QVERIFY2(bundle.problem().contains(caFile) && bundle.problem().contains(why),
                 qPrintable(bundle.problem()));
    }

    void aReadableCaIsNoProblem()
    {
        TrustBundle bundle;
        QVERIFY(!bundle.write(SongServer::caFile()).isEmpty());
        QCOMPARE(bundle.problem(), QString());
    }

    void theBundleGoesWithItsOwner()
    {
        QString joined;
        {
            TrustBundle bundle;
            joined = bundle.write(SongServer::caFile());
            QVERIFY(QFile::exists(joined));
        }
        QVERIFY(!QFile::exists(joined));
    }
};

QTEST_GUILESS_MAIN(TestTrustBundle)
#include "tst_trustbundle.moc"
