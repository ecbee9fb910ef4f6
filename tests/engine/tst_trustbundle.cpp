// The CA file handed to libmpv, which trusts only that one file: the system
// store must stay trusted beside the deployment's CA, each certificate
// starting on a line of its own.
#include "engine/TrustBundle.h"
#include "support/SongServer.h"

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

    // A CA that cannot be read leaves the system store trusted, nothing more.
    void anUnreadableCaAddsNothing()
    {
        const QByteArray system = contentsOf(QString::fromLatin1(TrustBundle::kSystemStore));
        if (system.isEmpty())
            QSKIP("no system store on this machine");
        TrustBundle bundle;
        const QString joined = bundle.write(QStringLiteral("/nonexistent/ca.txt"));
        QCOMPARE(contentsOf(joined), system + "\n");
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
