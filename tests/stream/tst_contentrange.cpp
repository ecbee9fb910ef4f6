// The part of a song a 206 answer says it carries: only a well-formed range
// whose bytes lie within the whole is believed.
#include "stream/ContentRange.h"

#include <QTest>

// Runs ContentRange::parse over a table of header values, one row at a time. Each row pairs a
// header with whether it should parse and, if so, the three numbers expected. Acceptance is
// checked before the numbers, so a rejected row ends there.
class TestContentRange : public QObject
{
    Q_OBJECT

private slots:
    void parse_data()
    {
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<qint64>("first");
        QTest::addColumn<qint64>("last");
        QTest::addColumn<qint64>("total");
        // The LL suffixes matter: a streamed value must have exactly its column's type, qint64.
        QTest::newRow("whole") << QByteArray("bytes 0-999/1000") << true << 0LL << 999LL << 1000LL;
        QTest::newRow("rest") << QByteArray("bytes 412905-960968/960969") << true << 412905LL
                              << 960968LL << 960969LL;
        QTest::newRow("one byte") << QByteArray("bytes 5-5/6") << true << 5LL << 5LL << 6LL;
        // An unknown length is still valid and comes back as a total of -1.
        QTest::newRow("length unknown")
            << QByteArray("bytes 10-19/*") << true << 10LL << 19LL << -1LL;
        QTest::newRow("spaces around") << QByteArray(" bytes 0-1/2 ") << true << 0LL << 1LL << 2LL;
        // Positions count from 0, so the last byte of 1000 is 999 and 1000 is one too far. The
        // zeros in this and the other rejected rows are fillers, never compared.
        QTest::newRow("past the total")
            << QByteArray("bytes 0-1000/1000") << false << 0LL << 0LL << 0LL;
        QTest::newRow("backwards") << QByteArray("bytes 9-5/10") << false << 0LL << 0LL << 0LL;
        QTest::newRow("unsatisfied") << QByteArray("bytes */1000") << false << 0LL << 0LL << 0LL;
        QTest::newRow("other unit") << QByteArray("items 0-1/2") << false << 0LL << 0LL << 0LL;
        QTest::newRow("signed") << QByteArray("bytes -1-5/10") << false << 0LL << 0LL << 0LL;
        QTest::newRow("plus") << QByteArray("bytes +1-5/10") << false << 0LL << 0LL << 0LL;
        QTest::newRow("no total") << QByteArray("bytes 0-5") << false << 0LL << 0LL << 0LL;
        QTest::newRow("empty") << QByteArray() << false << 0LL << 0LL << 0LL;
        // Twenty nines exceed the qint64 maximum, about 9.2e18.
        QTest::newRow("overflowing")
            << QByteArray("bytes 0-1/99999999999999999999") << false << 0LL << 0LL << 0LL;
    }

    void parse()
    {
        QFETCH(QByteArray, header);
        QFETCH(bool, valid);
        const auto range = ContentRange::parse(header);
        QCOMPARE(range.has_value(), valid);
        // A rejected header leaves the optional empty, and it must not be dereferenced.
        if (!valid)
            return;
        QTEST(range->first, "first");
        QTEST(range->last, "last");
        QTEST(range->total, "total");
    }
};

QTEST_APPLESS_MAIN(TestContentRange)
#include "tst_contentrange.moc"
