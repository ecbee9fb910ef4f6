// Where a song's address leads, asked of the real misbehaving server over
// HTTPS on loopback: chains within HTTPS are followed to the song, every
// other chain is refused naming the hop, and nothing is ever asked of the
// plain-HTTP server beside it.
#include "engine/RedirectResolver.h"
#include "support/MisbehavingServer.h"
#include "support/SongServer.h"

#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

#include <optional>

namespace {

// A name that needs encoding, so that every hop must carry it over intact.
const QString kSong = QStringLiteral("name with space & [x].mp3");

} // namespace

class TestRedirectResolver : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(m_server.start()); }

    void resolves_data()
    {
        QTest::addColumn<QString>("behaviour");
        QTest::addColumn<int>("hops");         // -1: refused
        QTest::addColumn<QString>("location"); // how the song's final address begins
        QTest::addColumn<QString>("refusal");  // what the refusal names
        const QString here = QStringLiteral("https://127.0.0.1:");
        const QString edge = QStringLiteral("https://localhost:");
        QTest::newRow("direct") << "songs" << 0 << here << QString();
        for (const int status : {301, 302, 303, 307, 308})
            QTest::addRow("%d to the same host", status)
                << QStringLiteral("moved-%1").arg(status) << 1 << here << QString();
        QTest::newRow("to another port and host name") << "to-edge" << 1 << edge << QString();
        QTest::newRow("five hops") << "hops-5" << 5 << here << QString();
        QTest::newRow("six hops") << "hops-6" << -1 << QString()
                                  << "more than 5 hops: 302 to https://127.0.0.1:";
        QTest::newRow("loop") << "loop" << -1 << QString()
                              << "a loop: 301 back to https://127.0.0.1:";
        QTest::newRow("to http") << "to-plain" << -1 << QString()
                                 << "a hop off HTTPS: 302 to http://127.0.0.1:";
        QTest::newRow("to another host, then http")
            << "to-edge-then-plain" << -1 << QString() << "a hop off HTTPS: 302 to http://";
        QTest::newRow("to ftp") << "to-ftp" << -1 << QString() << "a hop off HTTPS: 302 to ftp://";
        QTest::newRow("to file") << "to-file" << -1 << QString()
                                 << "a hop off HTTPS: 302 to file://";
        QTest::newRow("to data") << "to-data" << -1 << QString() << "a hop off HTTPS: 302 to data:";
        QTest::newRow("to a host whose certificate names another")
            << "to-wrong-host" << -1 << QString() << "host name";
        QTest::newRow("to an address that is not there")
            << "moved-302-missing" << -1 << QString() << "Not Found";
    }

    void resolves()
    {
        QFETCH(QString, behaviour);
        QFETCH(int, hops);
        QFETCH(QString, location);
        QFETCH(QString, refusal);
        const bool missing = behaviour.endsWith(QStringLiteral("-missing"));
        if (missing)
            behaviour.chop(8);
        const QString song = missing ? QStringLiteral("no such song.mp3") : kSong;
        RedirectResolver resolver(SongServer::caFile());
        std::optional<RedirectResolver::Result> result;
        resolver.resolve(0, QUrl(m_server.url(behaviour, song)),
                         [&](const RedirectResolver::Result& answer) { result = answer; });
        QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), 10000);
        if (hops >= 0) {
            QVERIFY2(result->refusal.isEmpty(), qPrintable(result->refusal));
            QCOMPARE(result->hops, hops);
            const QString found = result->location.toString(QUrl::FullyEncoded);
            QVERIFY2(found.startsWith(location), qPrintable(found));
            QVERIFY2(
                found.endsWith(QStringLiteral("/songs/name%20with%20space%20%26%20%5Bx%5D.mp3")),
                qPrintable(found));
        } else {
            QVERIFY(result->location.isEmpty());
            QVERIFY2(result->refusal.contains(refusal), qPrintable(result->refusal));
        }
        QVERIFY2(m_server.plainRequests().isEmpty(),
                 qPrintable(m_server.plainRequests().join(u',')));
    }

    void laterAskReplacesEarlier()
    {
        RedirectResolver resolver(SongServer::caFile());
        int earlier = 0;
        std::optional<RedirectResolver::Result> later;
        resolver.resolve(0, QUrl(m_server.url(QStringLiteral("hops-5"), kSong)),
                         [&](const RedirectResolver::Result&) { ++earlier; });
        resolver.resolve(0, QUrl(m_server.url(QStringLiteral("to-edge"), kSong)),
                         [&](const RedirectResolver::Result& answer) { later = answer; });
        // The same five hops asked for another purpose: once they are back,
        // the first ask's would have been too.
        std::optional<RedirectResolver::Result> other;
        resolver.resolve(1, QUrl(m_server.url(QStringLiteral("hops-5"), kSong)),
                         [&](const RedirectResolver::Result& answer) { other = answer; });
        QTRY_VERIFY_WITH_TIMEOUT(later.has_value() && other.has_value(), 10000);
        QCOMPARE(later->hops, 1);
        QCOMPARE(other->hops, 5);
        QCOMPARE(earlier, 0);
    }

    // The trusted certificates are still being read on a worker when the
    // resolver goes: nothing is answered, nothing touches it afterwards.
    void goneWhileReadingTrust()
    {
        bool answered = false;
        {
            RedirectResolver resolver(SongServer::caFile());
            resolver.resolve(0, QUrl(m_server.url(QStringLiteral("to-edge"), kSong)),
                             [&](const RedirectResolver::Result&) { answered = true; });
        }
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        QVERIFY(!answered);
    }

private:
    MisbehavingServer m_server{mediaPath(QStringLiteral("test/songs"))};
};

QTEST_GUILESS_MAIN(TestRedirectResolver)
#include "tst_redirectresolver.moc"
