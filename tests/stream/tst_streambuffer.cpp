// The window between the fetching thread and libmpv's reading thread: a read
// waits for bytes and ends only at the verified end or when cancelled, the
// window never outgrows its capacity, and a seek outside it asks the fetcher
// for the new place.
#include "stream/StreamBuffer.h"

#include <QElapsedTimer>
#include <QTest>

#include <atomic>
#include <thread>

namespace {

// Reads on a thread of its own, as libmpv's demuxer does.
class Reader
{
public:
    Reader(StreamBuffer& buffer, qint64 size)
        : m_thread([this, &buffer, size] {
              m_buffer.resize(size);
              m_result = buffer.read(m_buffer.data(), size);
              m_done = true;
          })
    {
    }
    ~Reader() { m_thread.join(); }
    bool done() const { return m_done; }
    qint64 result() const { return m_result; }
    QByteArray bytes() const { return m_buffer.left(m_result); }

private:
    QByteArray m_buffer;
    qint64 m_result = 0;
    std::atomic<bool> m_done{false};
    std::thread m_thread;
};

} // namespace

class TestStreamBuffer : public QObject
{
    Q_OBJECT

private slots:
    void readWaitsForBytes()
    {
        StreamBuffer buffer(64);
        buffer.open(10);
        Reader reader(buffer, 8);
        QTest::qWait(50);
        QVERIFY(!reader.done());
        QVERIFY(buffer.append(0, "abc"));
        QTRY_VERIFY(reader.done());
        QCOMPARE(reader.bytes(), QByteArray("abc"));
    }

    // 0 means the song's end to libmpv: only once the end is verified.
    void endOnlyWhenVerified()
    {
        StreamBuffer buffer(64);
        buffer.open(3);
        QVERIFY(buffer.append(0, "abc"));
        char bytes[8];
        QCOMPARE(buffer.read(bytes, 8), 3);
        {
            Reader waiting(buffer, 8);
            QTest::qWait(50);
            QVERIFY(!waiting.done());
            buffer.end();
            QTRY_VERIFY(waiting.done());
            QCOMPARE(waiting.result(), 0);
        }
        // Sought back after the end: the bytes are fetched again, and the
        // end holds only where it was verified.
        QCOMPARE(buffer.seek(1), 1);
        QCOMPARE(buffer.wanted(), 1);
        QVERIFY(buffer.append(1, "bc"));
        QCOMPARE(buffer.read(bytes, 8), 2);
        buffer.end();
        QCOMPARE(buffer.read(bytes, 8), 0);
    }

    void cancelEndsAWaitAtOnce()
    {
        StreamBuffer buffer(64);
        QElapsedTimer clock;
        {
            Reader reader(buffer, 8);
            QTest::qWait(50);
            clock.start();
            buffer.cancel();
            QTRY_VERIFY(reader.done());
            QCOMPARE(reader.result(), -1);
        }
        qInfo() << "a cancelled read returned after" << clock.elapsed() << "ms";
        QVERIFY(!buffer.waitOpened());
        char byte;
        QCOMPARE(buffer.read(&byte, 1), -1);
        QCOMPARE(buffer.seek(0), -1);
        QVERIFY(!buffer.append(0, "a"));
    }

    void bounded()
    {
        StreamBuffer buffer(8);
        buffer.open(-1);
        int demands = 0;
        buffer.setDemand([&] { ++demands; });
        QVERIFY(buffer.append(0, "12345"));
        QVERIFY(!buffer.append(5, "6789"));
        QVERIFY(buffer.append(5, "678"));
        QCOMPARE(buffer.room(), 0);
        // Bytes must follow on where the window ends.
        QVERIFY(!buffer.append(9, "x"));
        char bytes[8];
        QCOMPARE(buffer.read(bytes, 1), 1);
        QCOMPARE(demands, 0); // too little room to be worth a wake-up
        QCOMPARE(buffer.read(bytes, 2), 2);
        QCOMPARE(demands, 1);
        QVERIFY(buffer.append(8, "abc"));
        QCOMPARE(buffer.buffered(), 8);
        QCOMPARE(buffer.read(bytes, 8), 8);
        QCOMPARE(QByteArray(bytes, 8), QByteArray("45678abc"));
    }

    void lengthIsAHardLimit()
    {
        StreamBuffer buffer(64);
        buffer.open(4);
        QCOMPARE(buffer.size(), 4);
        QVERIFY(!buffer.append(0, "abcde"));
        QCOMPARE(buffer.seek(5), -1);
        QCOMPARE(buffer.seek(4), 4);
        char byte;
        QCOMPARE(buffer.read(&byte, 1), 0);
    }

    void seekWithinTheWindowKeepsIt()
    {
        StreamBuffer buffer(64);
        buffer.open(100);
        int demands = 0;
        buffer.setDemand([&] { ++demands; });
        QVERIFY(buffer.append(0, "0123456789"));
        QCOMPARE(buffer.seek(4), 4);
        QCOMPARE(buffer.seeks(), 0u);
        char bytes[3];
        QCOMPARE(buffer.read(bytes, 3), 3);
        QCOMPARE(QByteArray(bytes, 3), QByteArray("456"));
        QCOMPARE(buffer.seek(10), 10);
        QCOMPARE(demands, 0);
        // Back before the window, or past it: fetched anew from there.
        for (const qint64 place : {2, 50}) {
            QCOMPARE(buffer.seek(place), place);
            QCOMPARE(buffer.wanted(), place);
            QCOMPARE(buffer.buffered(), 0);
        }
        QCOMPARE(buffer.seeks(), 2u);
        QCOMPARE(demands, 2);
        // A fetch begun for the old place is turned away.
        QVERIFY(!buffer.append(2, "x"));
        QVERIFY(buffer.append(50, "x"));
    }

    void waitOpened()
    {
        StreamBuffer buffer(64);
        std::atomic<int> opened{-1};
        std::thread opener([&] { opened = buffer.waitOpened() ? 1 : 0; });
        QTest::qWait(50);
        QCOMPARE(opened.load(), -1);
        buffer.open(-1);
        opener.join();
        QCOMPARE(opened.load(), 1);
        QCOMPARE(buffer.size(), -1);
    }
};

QTEST_GUILESS_MAIN(TestStreamBuffer)
#include "tst_streambuffer.moc"
