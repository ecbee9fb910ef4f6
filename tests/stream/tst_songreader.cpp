// The program's own reader of a song, against the real misbehaving server
// over HTTPS on loopback: for each way a host behaves, the requests the
// reader sends (the server's log: "<path> <behaviour> <If-Range> <Range>")
// and the bytes it yields to a reader on another thread, as libmpv's
// demuxer is. What it yields is the song, byte for byte, or a part of it
// and then an error: never the end of a song that was not all received,
// never bytes of another file.
#include "stream/SongReader.h"
#include "stream/StreamBuffer.h"
#include "stream/StreamNetwork.h"
#include "support/MisbehavingServer.h"
#include "support/RunQueue.h"
#include "support/SongServer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSslCertificate>
#include <QTest>

#include <atomic>
#include <thread>

namespace {

#ifdef __SANITIZE_ADDRESS__
// The address sanitizer holds freed blocks back (a 256 MiB quarantine), so
// resident memory tells nothing of what the reader keeps.
constexpr bool kResidentTellsGrowth = false;
#else
constexpr bool kResidentTellsGrowth = true;
#endif

constexpr int kWhole = -1; // the outcome of a row whose song arrives whole

// Reads the stream to its end on a thread of its own, up to limit bytes.
class Consumer
{
public:
    explicit Consumer(std::shared_ptr<StreamBuffer> buffer, qint64 limit = -1)
        : m_thread([this, buffer, limit] {
              char block[16 * 1024];
              m_result = buffer->waitOpened() ? 1 : -1;
              while (m_result > 0 && (limit < 0 || m_bytes.size() < limit)) {
                  m_result = buffer->read(block, sizeof block);
                  if (m_result > 0)
                      m_bytes.append(block, m_result);
                  m_peak = std::max(m_peak, buffer->buffered());
              }
              m_returned.start();
              m_done = true;
          })
    {
    }
    ~Consumer() { m_thread.join(); }

    bool done() const { return m_done; }
    // Once done: the last read's result, the bytes read, the fullest the
    // window was seen.
    qint64 result() const { return m_result; }
    const QByteArray& bytes() const { return m_bytes; }
    qsizetype peak() const { return m_peak; }
    const QElapsedTimer& returned() const { return m_returned; }

private:
    QByteArray m_bytes;
    qint64 m_result = 0;
    qsizetype m_peak = 0;
    QElapsedTimer m_returned;
    std::atomic<bool> m_done{false};
    std::thread m_thread;
};

QByteArray contentsOf(const QString& file)
{
    QFile song(mediaPath(QStringLiteral("test/songs/")) + file);
    return song.open(QIODevice::ReadOnly) ? song.readAll() : QByteArray();
}

// Whether each pattern matches a line of log, in order (others between).
bool inOrder(const QStringList& log, const QStringList& patterns)
{
    qsizetype line = 0;
    for (const QString& pattern : patterns) {
        const QRegularExpression expression(pattern);
        while (line < log.size() && !expression.match(log.at(line)).hasMatch())
            ++line;
        if (line++ >= log.size())
            return false;
    }
    return true;
}

qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    return statm.readAll().split(' ').value(1).toLongLong() * 4096;
}

const QString kFirst = QStringLiteral(" - bytes=0-$");                         // the first request
const QString kResume = QStringLiteral(" \"[0-9a-f-]+\" bytes=[1-9][0-9]*-$"); // If-Range
const QString kThrough = QStringLiteral(" - -$");                              // the whole song

} // namespace

class TestSongReader : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { qRegisterMetaType<SongFetcher::Failure>(); }

    void yields_data()
    {
        QTest::addColumn<QString>("behaviour");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("options");  // the server's
        QTest::addColumn<int>("outcome");          // kWhole or a SongFetcher::Failure
        QTest::addColumn<bool>("waits");           // an outage is waited out
        QTest::addColumn<QStringList>("requests"); // patterns of the log's lines, in order

        const QString song = QStringLiteral("variants/cbr128.mp3");
        const QStringList none;
        const int changed = int(SongFetcher::Failure::Changed);
        const int refused = int(SongFetcher::Failure::Refused);
        const int missing = int(SongFetcher::Failure::Missing);
        QTest::newRow("206") << "songs" << song << none << kWhole << false
                             << QStringList{QStringLiteral("^/songs/.*") + kFirst};
        QTest::newRow("dropped once, ranges honoured")
            << "cut-ranged" << song << none << kWhole << true
            << QStringList{kFirst, QStringLiteral("^/cut-ranged/.*") + kResume};
        QTest::newRow("200 to a range: read through to the place")
            << "ranges-from-zero" << song << none << kWhole << true << QStringList{kFirst, kResume};
        QTest::newRow("a wrong Content-Range, then read through")
            << "range-wrong" << song << none << kWhole << true
            << QStringList{kFirst, kResume, kThrough};
        QTest::newRow("a short 206: its bytes kept, the rest asked for again")
            << "ranges-short" << song << none << kWhole << true
            << QStringList{kFirst, kResume, kResume};
        QTest::newRow("416 to a range it said it takes")
            << "ranges-416" << song << none << kWhole << true
            << QStringList{kFirst, kResume, kThrough};
        QTest::newRow("another file at the address")
            << "changing" << song << none << changed << true << QStringList{kFirst, kResume};
        QTest::newRow("403 once signed, then a fresh address")
            << "expiring-drop-403" << QStringLiteral("variants/id3v2-cover.mp3") << none << kWhole
            << true
            << QStringList{QStringLiteral("^/expiring-drop-403/.*") + kFirst,
                           QStringLiteral("^/signed/.*") + kFirst, QStringLiteral(" expired 403 "),
                           QStringLiteral("^/expiring-drop-403/.*") + kResume,
                           QStringLiteral("^/signed/.*") + kResume};
        const QStringList away{QStringLiteral("--away-after"), QStringLiteral("1"),
                               QStringLiteral("--away-seconds"), QStringLiteral("3")};
        QTest::newRow("away, refusing, and back")
            << "away-refusing" << song << away << kWhole << true << QStringList{kFirst, kResume};
        QTest::newRow("away, silent, and back")
            << "away-silent" << song << away << kWhole << true << QStringList{kFirst, kResume};
        QTest::newRow("through five hops") << "hops-5" << song << none << kWhole << false
                                           << QStringList{QStringLiteral("^/hops-5/.*") + kFirst,
                                                          QStringLiteral("^/songs/.*") + kFirst};
        QTest::newRow("a hop to http") << "to-plain" << song << none << refused << false
                                       << QStringList{QStringLiteral("^/to-plain/.*") + kFirst};
        QTest::newRow("a loop") << "loop" << song << none << refused << false << none;
        QTest::newRow("a certificate for another name")
            << "to-wrong-host" << song << none << refused << false << none;
        QTest::newRow("no such song")
            << "songs" << QStringLiteral("no such song.mp3") << none << missing << false << none;
    }

    void yields()
    {
        QFETCH(QString, behaviour);
        QFETCH(QString, file);
        QFETCH(QStringList, options);
        QFETCH(int, outcome);
        QFETCH(bool, waits);
        QFETCH(QStringList, requests);
        // A server of its own: the behaviours remember the songs they cut.
        MisbehavingServer server(mediaPath(QStringLiteral("test/songs")), options);
        QVERIFY(server.start());
        StreamNetwork network(SongServer::caFile());
        QByteArray read;
        qint64 result = 0;
        QList<QList<QVariant>> waited;
        QList<QList<QVariant>> failed;
        {
            SongReader reader(network, QUrl(server.url(behaviour, file)));
            QSignalSpy waiting(&reader, &SongReader::waiting);
            QSignalSpy failures(&reader, &SongReader::failed);
            Consumer consumer(reader.buffer());
            QTRY_VERIFY_WITH_TIMEOUT(consumer.done(), 60000);
            if (outcome != kWhole)
                QTRY_VERIFY(!failures.isEmpty());
            read = consumer.bytes();
            result = consumer.result();
            waited = waiting;
            failed = failures;
        }
        const QByteArray song = contentsOf(file);
        const QStringList log = server.requests();
        if (outcome == kWhole) {
            QCOMPARE(result, 0);
            QCOMPARE(read.size(), song.size());
            QVERIFY(read == song);
            QVERIFY(failed.isEmpty());
        } else {
            QCOMPARE(result, -1);
            QCOMPARE(failed.size(), 1);
            QCOMPARE(failed.first().first().value<SongFetcher::Failure>(),
                     SongFetcher::Failure(outcome));
            // What came before the failure is the song's own beginning.
            QVERIFY(read.isEmpty() || (read.size() < song.size() && song.startsWith(read)));
        }
        if (waits) {
            QVERIFY2(!waited.isEmpty() && waited.first().first().toBool(),
                     qPrintable(log.join(u'\n')));
        } else {
            QVERIFY(waited.isEmpty());
        }
        QVERIFY2(inOrder(log, requests), qPrintable(log.join(u'\n')));
        QVERIFY2(server.plainRequests().isEmpty(), qPrintable(server.plainRequests().join(u',')));
    }

    // A host that accepts and never answers is waited for, and a read
    // blocked meanwhile ends at once when libmpv cancels it.
    void cancelsAReadBlockedInAnOutage()
    {
        MisbehavingServer server(mediaPath(QStringLiteral("test/songs")));
        QVERIFY(server.start());
        StreamNetwork network(SongServer::caFile());
        SongReader reader(
            network, QUrl(server.url(QStringLiteral("silent"), QStringLiteral("short-a.mp3"))));
        QSignalSpy waiting(&reader, &SongReader::waiting);
        std::atomic<bool> opened{false};
        std::atomic<bool> blocked{false};
        QElapsedTimer returned;
        double queuedMs = 0; // the reading thread's wait for a core while blocked
        std::thread opener([&] {
            const double before = RunQueue::waitedMs();
            blocked = true;
            opened = reader.buffer()->waitOpened();
            returned.start();
            queuedMs = RunQueue::waitedMs() - before;
        });
        QTRY_VERIFY_WITH_TIMEOUT(!waiting.isEmpty(), SongFetcher::kSilenceMs + 10000);
        QVERIFY(waiting.first().first().toBool());
        QElapsedTimer clock;
        clock.start();
        reader.buffer()->cancel();
        opener.join();
        const double delayMs =
            double(clock.nsecsElapsed() - returned.nsecsElapsed()) / 1e6 - queuedMs;
        qInfo() << "a read blocked in an outage returned" << delayMs
                << "ms after its cancel, besides" << queuedMs << "ms waiting for a core";
        QVERIFY(blocked);
        QVERIFY(!opened);
        QVERIFY(delayMs < 100);
    }

    // A host that only the system's roots vouch for is reached, the system's
    // store read once for it; one that nothing vouches for fails as untrusted;
    // a host of the deployment's own CA never costs the store's parsing.
    void theSystemStoreIsReadOnlyWhenAChainNeedsIt_data()
    {
        QTest::addColumn<QString>("certificate");
        QTest::addColumn<bool>("systemVouches");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<int>("storeReads");
        const int untrusted = int(SongFetcher::Failure::Untrusted);
        QTest::newRow("the deployment's own") << "server" << true << kWhole << 0;
        QTest::newRow("the system's") << "untrusted" << true << kWhole << 1;
        QTest::newRow("nobody's") << "untrusted" << false << untrusted << 1;
    }

    void theSystemStoreIsReadOnlyWhenAChainNeedsIt()
    {
        QFETCH(QString, certificate);
        QFETCH(bool, systemVouches);
        QFETCH(int, outcome);
        QFETCH(int, storeReads);
        SongServer server(mediaPath(QStringLiteral("test/songs")), certificate);
        QVERIFY(server.start());
        std::atomic<int> reads = 0;
        StreamNetwork network(SongServer::caFile(), [&] {
            ++reads;
            return systemVouches ? QSslCertificate::fromPath(
                                       mediaPath(QStringLiteral("demo/tls/untrusted-ca.pem")))
                                 : QList<QSslCertificate>();
        });
        const QString song = QStringLiteral("short-a.mp3");
        for (int k = 0; k < 2; ++k) {
            SongReader reader(network, QUrl(server.url(song)));
            QSignalSpy failures(&reader, &SongReader::failed);
            Consumer consumer(reader.buffer());
            QTRY_VERIFY_WITH_TIMEOUT(consumer.done(), 20000);
            if (outcome == kWhole) {
                QVERIFY(consumer.bytes() == contentsOf(song));
            } else {
                QTRY_COMPARE(failures.size(), 1);
                QCOMPARE(failures.first().first().value<SongFetcher::Failure>(),
                         SongFetcher::Failure(outcome));
            }
        }
        QCOMPARE(reads.load(), storeReads);
    }

    // A body without end fills the window and no more: what is not read
    // waits in the host's connection.
    void endlessBodyBounded()
    {
        MisbehavingServer server(mediaPath(QStringLiteral("test/songs")));
        QVERIFY(server.start());
        StreamNetwork network(SongServer::caFile());
        const qint64 before = residentBytes();
        SongReader reader(
            network, QUrl(server.url(QStringLiteral("endless"), QStringLiteral("short-a.mp3"))));
        constexpr qint64 kRead = 32 << 20;
        Consumer consumer(reader.buffer(), kRead);
        QTRY_VERIFY_WITH_TIMEOUT(consumer.done(), 60000);
        QVERIFY(consumer.bytes().size() >= kRead);
        // Unread, it stays bounded.
        QTest::qWait(500);
        const qint64 grown = residentBytes() - before - consumer.bytes().size();
        qInfo() << "window at its fullest:" << consumer.peak() << "bytes; memory grown besides"
                << "what was read:" << grown / 1024 << "KiB";
        QVERIFY(consumer.peak() <= StreamBuffer::kCapacity);
        QVERIFY(reader.buffer()->buffered() <= StreamBuffer::kCapacity);
        if (kResidentTellsGrowth)
            QVERIFY2(grown < 16 << 20, qPrintable(QString::number(grown)));
    }

    // Paused, the tries stop; played again, the next try goes at once.
    void heldTriesWait()
    {
        MisbehavingServer server(mediaPath(QStringLiteral("test/songs")),
                                 {QStringLiteral("--away-after"), QStringLiteral("1"),
                                  QStringLiteral("--away-seconds"), QStringLiteral("2")});
        QVERIFY(server.start());
        StreamNetwork network(SongServer::caFile());
        SongReader reader(network, QUrl(server.url(QStringLiteral("away-refusing"),
                                                   QStringLiteral("variants/cbr128.mp3"))));
        QSignalSpy waiting(&reader, &SongReader::waiting);
        Consumer consumer(reader.buffer());
        QTRY_VERIFY_WITH_TIMEOUT(!waiting.isEmpty(), 10000);
        reader.holdTries(true);
        QTest::qWait(200);
        const qsizetype asked = server.requests().size();
        // Long past the host's return: nothing was asked.
        QTest::qWait(3000);
        QCOMPARE(server.requests().size(), asked);
        QVERIFY(!consumer.done());
        reader.holdTries(false);
        QTRY_VERIFY_WITH_TIMEOUT(waiting.size() == 2, 2000);
        QVERIFY(!waiting.last().first().toBool());
        QTRY_VERIFY_WITH_TIMEOUT(consumer.done(), 20000);
        QCOMPARE(consumer.result(), 0);
        QVERIFY(consumer.bytes() == contentsOf(QStringLiteral("variants/cbr128.mp3")));
    }
};

QTEST_GUILESS_MAIN(TestSongReader)
#include "tst_songreader.moc"
