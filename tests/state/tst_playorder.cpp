// The navigation rules on their own: the playing order with and without
// shuffle, the song the end of a song starts, the repeat cycle and the
// restart rule of previous.
#include "state/PlayOrder.h"

#include <QTest>

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>

Q_DECLARE_METATYPE(RepeatMode)

namespace {

// A shuffle order's place of a song, or the song itself without shuffle:
// the tables speak of places, since the order is drawn at random.
int songAt(const PlayOrder& order, int place)
{
    return order.shuffle() ? order.shuffleOrder().at(place) : place;
}

bool isPermutation(QList<int> order, int count)
{
    QList<int> all(count);
    std::iota(all.begin(), all.end(), 0);
    std::sort(order.begin(), order.end());
    return order == all;
}

} // namespace

class TestPlayOrder : public QObject
{
    Q_OBJECT

private slots:
    void neighboursWrapRound_data()
    {
        QTest::addColumn<int>("songs");
        QTest::addColumn<bool>("shuffle");
        QTest::addColumn<int>("place");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("expectedPlace");
        QTest::newRow("catalogue, next") << 5 << false << 1 << 1 << 2;
        QTest::newRow("catalogue, next from last") << 5 << false << 4 << 1 << 0;
        QTest::newRow("catalogue, previous") << 5 << false << 3 << -1 << 2;
        QTest::newRow("catalogue, previous from first") << 5 << false << 0 << -1 << 4;
        QTest::newRow("shuffle, next") << 5 << true << 2 << 1 << 3;
        QTest::newRow("shuffle, next from last place") << 5 << true << 4 << 1 << 0;
        QTest::newRow("shuffle, previous") << 5 << true << 3 << -1 << 2;
        QTest::newRow("shuffle, previous from first place") << 5 << true << 0 << -1 << 4;
        QTest::newRow("one song, next") << 1 << false << 0 << 1 << 0;
        QTest::newRow("one song, previous") << 1 << false << 0 << -1 << 0;
        QTest::newRow("one song shuffled, previous") << 1 << true << 0 << -1 << 0;
        QTest::newRow("two songs shuffled, previous") << 2 << true << 0 << -1 << 1;
    }

    void neighboursWrapRound()
    {
        QFETCH(int, songs);
        QFETCH(bool, shuffle);
        QFETCH(int, place);
        QFETCH(int, step);
        QFETCH(int, expectedPlace);
        PlayOrder order(songs);
        order.drawShuffle();
        order.setShuffle(shuffle);
        QCOMPARE(order.neighbour(songAt(order, place), step), songAt(order, expectedPlace));
    }

    // What the end of a song starts, and so what the engine is told to join.
    void theEndOfASongStartsTheFollowingOne_data()
    {
        QTest::addColumn<bool>("shuffle");
        QTest::addColumn<RepeatMode>("repeat");
        QTest::addColumn<int>("place");
        QTest::addColumn<int>("expectedPlace");
        QTest::newRow("off") << false << RepeatMode::Off << 2 << 3;
        QTest::newRow("off, the last wraps") << false << RepeatMode::Off << 4 << 0;
        QTest::newRow("all") << false << RepeatMode::All << 2 << 3;
        QTest::newRow("all, the last wraps") << false << RepeatMode::All << 4 << 0;
        QTest::newRow("one: the song itself") << false << RepeatMode::One << 4 << 4;
        QTest::newRow("shuffle, off") << true << RepeatMode::Off << 1 << 2;
        QTest::newRow("shuffle, all, the last place wraps") << true << RepeatMode::All << 4 << 0;
        QTest::newRow("shuffle, one") << true << RepeatMode::One << 3 << 3;
    }

    void theEndOfASongStartsTheFollowingOne()
    {
        QFETCH(bool, shuffle);
        QFETCH(RepeatMode, repeat);
        QFETCH(int, place);
        QFETCH(int, expectedPlace);
        PlayOrder order(5);
        order.drawShuffle();
        order.setShuffle(shuffle);
        order.setRepeat(repeat);
        QCOMPARE(order.following(songAt(order, place)), songAt(order, expectedPlace));
    }

    void repeatCyclesOffAllOne()
    {
        QCOMPARE(PlayOrder::nextRepeat(RepeatMode::Off), RepeatMode::All);
        QCOMPARE(PlayOrder::nextRepeat(RepeatMode::All), RepeatMode::One);
        QCOMPARE(PlayOrder::nextRepeat(RepeatMode::One), RepeatMode::Off);
    }

    // Setting a mode reports a change only when it is one, so that the
    // screen and the media controls hear of each change once.
    void settingReportsAChangeOnlyWhenThereIsOne_data()
    {
        QTest::addColumn<RepeatMode>("from");
        QTest::addColumn<RepeatMode>("to");
        QTest::addColumn<bool>("changed");
        const RepeatMode modes[] = {RepeatMode::Off, RepeatMode::All, RepeatMode::One};
        for (const RepeatMode from : modes) {
            for (const RepeatMode to : modes)
                QTest::addRow("%d to %d", int(from), int(to)) << from << to << (from != to);
        }
    }

    void settingReportsAChangeOnlyWhenThereIsOne()
    {
        QFETCH(RepeatMode, from);
        QFETCH(RepeatMode, to);
        QFETCH(bool, changed);
        PlayOrder order(3);
        order.setRepeat(from);
        QCOMPARE(order.setRepeat(to), changed);
        QCOMPARE(order.repeat(), to);
    }

    void previousRestartsFromFourWholeSeconds_data()
    {
        QTest::addColumn<qint64>("position");
        QTest::addColumn<bool>("restarts");
        QTest::newRow("0 s") << qint64(0) << false;
        QTest::newRow("3.999999 s") << qint64(3'999'999) << false;
        QTest::newRow("4 s") << qint64(4'000'000) << true;
        QTest::newRow("95 s") << qint64(95'000'000) << true;
        QTest::newRow("a slightly negative report") << qint64(-20'000) << false;
    }

    void previousRestartsFromFourWholeSeconds()
    {
        QFETCH(qint64, position);
        QFETCH(bool, restarts);
        QCOMPARE(PlayOrder::previousRestarts(position), restarts);
    }

    void shuffleDrawsAnOrderOnlyWhenTurnedOn()
    {
        PlayOrder order(10);
        order.drawShuffle();
        QList<QList<int>> drawn;
        for (int i = 0; i < 4; ++i) {
            QVERIFY(order.setShuffle(true));  // on: a new order
            QVERIFY(!order.setShuffle(true)); // on again: the same order
            drawn.append(order.shuffleOrder());
            QVERIFY(order.setShuffle(false)); // off: the order stays
            QCOMPARE(order.shuffleOrder(), drawn.last());
        }
        for (const QList<int>& shuffled : std::as_const(drawn))
            QVERIFY(isPermutation(shuffled, 10));
        // Four draws of 10! orders are all alike only by a broken generator.
        QVERIFY(drawn[0] != drawn[1] || drawn[1] != drawn[2] || drawn[2] != drawn[3]);
    }

    void shuffleOrdersAreUniform()
    {
        PlayOrder order(3);
        std::map<QList<int>, int> seen;
        constexpr int kDraws = 6000;
        for (int i = 0; i < kDraws; ++i) {
            order.drawShuffle();
            ++seen[order.shuffleOrder()];
        }
        QCOMPARE(seen.size(), size_t(6));
        // Chi-square over 6 cells, 5 degrees of freedom: 30 lies far past
        // the 0.01 % tail, so only a biased shuffle fails.
        double chi = 0;
        for (const auto& [shuffled, count] : seen)
            chi += std::pow(count - kDraws / 6.0, 2) / (kDraws / 6.0);
        QVERIFY2(chi < 30, qPrintable(QString::number(chi)));
    }

    // Going round from any song reaches every song once and comes back, and
    // previous undoes next all the way.
    void goingRoundVisitsEverySongOnce_data()
    {
        QTest::addColumn<bool>("shuffle");
        QTest::newRow("catalogue") << false;
        QTest::newRow("shuffle") << true;
    }

    void goingRoundVisitsEverySongOnce()
    {
        QFETCH(bool, shuffle);
        constexpr int kSongs = 1000;
        PlayOrder order(kSongs);
        order.drawShuffle();
        order.setShuffle(shuffle);
        QList<bool> seen(kSongs, false);
        const int start = 617;
        int song = start;
        for (int i = 0; i < kSongs; ++i) {
            QVERIFY(!seen[song]);
            seen[song] = true;
            const int next = order.neighbour(song, 1);
            QCOMPARE(order.neighbour(next, -1), song);
            song = next;
        }
        QCOMPARE(song, start);
    }
};

QTEST_APPLESS_MAIN(TestPlayOrder)
#include "tst_playorder.moc"
