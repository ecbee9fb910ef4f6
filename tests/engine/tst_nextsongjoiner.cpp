// The next-song joiner driven as the engine drives it, with observations of
// a playing song instead of libmpv: what it asks of libmpv's playlist, and
// what a join leaves.
#include "engine/NextSongJoiner.h"

#include <QList>
#include <QTest>

#include <deque>

namespace {

using Observation = NextSongJoiner::Observation;

// A song of 60 s, received whole and all in the cache, playing from its start.
Observation playingWhole(double positionSeconds)
{
    // Only what a case needs is set here, the other fields keep their defaults. The time left is
    // cacheEndSeconds less the position, so playingWhole(52) is a song with 8 s to go.
    Observation now;
    now.started = true;
    now.receivedAll = true;
    now.cacheEndSeconds = 60;
    now.positionSeconds = positionSeconds;
    return now;
}

// Announce, Observe and Answer let the joiner decide at once in Engine::run(). The other acts only
// report something, so a script adds an at() when it wants a decision after them.
enum class Act
{
    Announce, // the song to follow
    Observe,  // a new observation of the playing song
    Locate,   // the oldest lookup under way answers (empty: its redirect was refused)
    Answer,   // libmpv answers the oldest append (entry kNone: an error)
    Stop,     // libmpv's playlist emptied by a stop
    Open,     // another song opened in place of the current one
    Join,     // the current song ended whole
    Loaded,   // the joined song has loaded
};

// Which fields count depends on the act: text is a song for Announce and a location for Locate,
// now is read only for Observe, entry only for Answer. An Answer with no entry given therefore
// stands for an error.
struct Step
{
    Act act;
    QByteArray text;
    Observation now;
    qint64 entry = NextSongJoiner::kNone;
};

Step announce(const QByteArray& song)
{
    return {Act::Announce, song, {}};
}
Step observe(const Observation& now)
{
    return {Act::Observe, {}, now};
}
Step at(double positionSeconds)
{
    return observe(playingWhole(positionSeconds));
}
Step locate(const QByteArray& location)
{
    return {Act::Locate, location, {}};
}
Step answer(qint64 entry)
{
    return {Act::Answer, {}, {}, entry};
}
Step act(Act what)
{
    return {what, {}, {}};
}

// What the engine is told to do, as it would carry it out.
class Engine
{
public:
    // A QVERIFY that fails in here returns from run() alone, not from the test, which is why
    // playlist() looks for a failure after each step.
    void run(const Step& step)
    {
        switch (step.act) {
        case Act::Announce:
            m_joiner.announce(step.text);
            // Decided on the last observation, without waiting for a new one: a song announced at
            // 55 s of 60 is appended right away.
            decide();
            break;
        case Act::Observe:
            m_now = step.now;
            decide();
            break;
        case Act::Locate: {
            // Lookups are answered in the order they were asked. located() tells whether the
            // append is still wanted. If it is not, nothing is loaded and no answer from libmpv is
            // to be expected, so m_loads stays as it was.
            QVERIFY(!m_lookups.empty());
            const NextSongJoiner::Append append = m_lookups.front();
            m_lookups.pop_front();
            if (m_joiner.located(append, step.text)) {
                m_trace << "load " + step.text;
                m_loads.push_back(append);
            }
            break;
        }
        case Act::Answer: {
            QVERIFY(!m_loads.empty());
            const NextSongJoiner::Append append = m_loads.front();
            m_loads.pop_front();
            // kNone is the script's way to write an error. The joiner is told of one by an empty
            // optional.
            m_joiner.appended(append, step.entry == NextSongJoiner::kNone
                                          ? std::nullopt
                                          : std::optional<qint64>(step.entry));
            // An answer can set off the next change: if c was announced while b was being
            // appended, b's entry number is known only now and can be dropped now.
            decide();
            break;
        }
        // The queues are left alone, so that answers to what was asked before the stop can still
        // come in late, as some scripts have them do.
        case Act::Stop:
            m_joiner.playlistEmptied();
            break;
        case Act::Open:
            m_joiner.forgetAnnounced();
            m_joiner.playlistEmptied();
            // The new song starts at 0 with 60 s left. With the old position kept, the next
            // announcement would be judged by the song that is gone.
            m_now = playingWhole(0);
            break;
        case Act::Join: {
            const NextSongJoiner::Join join = m_joiner.join();
            // Without an entry there is nothing in libmpv's playlist to go on to, so the song has
            // to be opened the ordinary way. The trace tells the two apart as "open" and "join".
            m_trace << (join.entry == NextSongJoiner::kNone
                            ? "open " + join.song
                            : "join " + join.song + " as " + QByteArray::number(join.entry));
            m_now = playingWhole(0);
            break;
        }
        case Act::Loaded:
            // Taking the request also clears it: a second Loaded after the same join adds nothing
            // to the trace.
            if (m_joiner.takeLengthToAsk())
                m_trace << "ask length";
            break;
        }
    }

    QList<QByteArray> trace() const { return m_trace; }

private:
    // One decision can hold both a drop and an append. The drop is traced first, as in "drop 7",
    // "append c". An append then waits in m_lookups for a Locate step.
    void decide()
    {
        const NextSongJoiner::Change change = m_joiner.decide(m_now);
        if (change.drop != NextSongJoiner::kNone)
            m_trace << "drop " + QByteArray::number(change.drop);
        if (change.append) {
            m_trace << "append " + change.append->song;
            m_lookups.push_back(*change.append);
        }
    }

    NextSongJoiner m_joiner;
    // At 0 of 60 s, so a song announced before the first observation is not appended yet.
    Observation m_now = playingWhole(0);
    // An append passes through both queues: it waits here for its location, then in m_loads for
    // libmpv's answer. Both are first in, first out.
    std::deque<NextSongJoiner::Append> m_lookups;
    std::deque<NextSongJoiner::Append> m_loads;
    QList<QByteArray> m_trace;
};

} // namespace

// Needed to carry the scripts through QTest's data table. It has to stand outside the unnamed
// namespace, since it specialises a template of Qt's.
Q_DECLARE_METATYPE(QList<Step>)

class TestNextSongJoiner : public QObject
{
    Q_OBJECT

private slots:
    void playlist_data()
    {
        QTest::addColumn<QList<Step>>("steps");
        QTest::addColumn<QList<QByteArray>>("expected");

        using Trace = QList<QByteArray>;
        // The next song b, appended as entry 7 with 52 s of 60 played.
        const QList<Step> appended = {announce("b"), at(52), locate("https://edge/b"), answer(7)};
        // The answer that gives entry 7 leaves no line of its own. The number shows up only when
        // the entry is dropped or joined.
        const Trace appendedTrace = {"append b", "load https://edge/b"};
        // Takes the steps by value, so that adding to them leaves the shared script as it was for
        // the rows that follow.
        const auto with = [](QList<Step> steps, const QList<Step>& more) { return steps << more; };

        // At 55 s a whole song would be appended. Each of these four differs from it in one field,
        // so its row shows that this field alone holds the append back.
        Observation notAllReceived = playingWhole(55);
        notAllReceived.receivedAll = false;
        Observation cacheUnknown = playingWhole(55);
        cacheUnknown.cacheEndSeconds = -1;
        Observation notStarted = playingWhole(55);
        notStarted.started = false;
        Observation loading = playingWhole(55);
        loading.loading = true;
        // Still downloading, 8 s of it ahead: too early to tell its end.
        Observation shortCache = playingWhole(30);
        shortCache.receivedAll = false;
        shortCache.cacheEndSeconds = 38;

        // 60 - 49.9 leaves 10.1 s, and nothing happens. The next row leaves exactly 10 s, which is
        // already near enough.
        QTest::newRow("more than 10 s left") << QList<Step>{announce("b"), at(49.9)} << Trace{};
        QTest::newRow("10 s left") << QList<Step>{announce("b"), at(50)} << Trace{"append b"};
        QTest::newRow("announced within the last 10 s")
            << QList<Step>{at(55), announce("b")} << Trace{"append b"};
        QTest::newRow("appended once") << with(appended, {at(53), at(58)}) << appendedTrace;
        QTest::newRow("not all received")
            << QList<Step>{announce("b"), observe(notAllReceived)} << Trace{};
        QTest::newRow("near what is cached, not near the end")
            << QList<Step>{announce("b"), observe(shortCache)} << Trace{};
        QTest::newRow("the cache's end unknown")
            << QList<Step>{announce("b"), observe(cacheUnknown)} << Trace{};
        QTest::newRow("the entry not started")
            << QList<Step>{announce("b"), observe(notStarted)} << Trace{};
        QTest::newRow("an open on its way")
            << QList<Step>{announce("b"), observe(loading)} << Trace{};
        QTest::newRow("nothing announced") << QList<Step>{at(55)} << Trace{};
        // The lookup of b is never answered here, so c has to wait although only 6 s are left at
        // the end.
        QTest::newRow("one change at a time")
            << QList<Step>{announce("b"), at(52), at(53), announce("c"), at(54)}
            << Trace{"append b"};
        QTest::newRow("another song announced")
            << with(appended, {announce("c")}) << appendedTrace + Trace{"drop 7", "append c"};
        // The late location of b loads nothing, but it ends the wait, and the next observation
        // appends c.
        QTest::newRow("announced anew while its lookup was under way")
            << QList<Step>{announce("b"), at(52), announce("c"), locate("https://edge/b"), at(53)}
            << Trace{"append b", "append c"};
        QTest::newRow("announced anew while its append was under way")
            << QList<Step>{announce("b"), at(52), locate("https://edge/b"), announce("c"),
                           answer(7)}
            << appendedTrace + Trace{"drop 7", "append c"};
        QTest::newRow("the announcement withdrawn")
            << with(appended, {announce({})}) << appendedTrace + Trace{"drop 7"};
        // At 30 s there are 30 s left and the entry goes. At 40 s it stays away, and at 51 s, with
        // 9 s left, b is appended anew.
        QTest::newRow("a seek back out of the last 10 s")
            << with(appended, {at(30), at(40), at(51)})
            << appendedTrace + Trace{"drop 7", "append b"};
        // No "drop 7" is expected, because the open has already emptied the playlist that held the
        // entry.
        QTest::newRow("another song opened")
            << with(appended, {act(Act::Open), at(55)}) << appendedTrace;
        QTest::newRow("stopped while its lookup was under way")
            << QList<Step>{announce("b"), at(52), act(Act::Stop), locate("https://edge/b"), at(53)}
            << Trace{"append b", "append b"};
        // Entry 7 comes from before the stop and must neither be kept nor dropped. Both answer(7)
        // and at(53) lead to a decision, yet b is appended again only once.
        QTest::newRow("stopped while its append was under way")
            << QList<Step>{announce("b"),  at(52),    locate("https://edge/b"),
                           act(Act::Stop), answer(7), at(53)}
            << appendedTrace + Trace{"append b"};
        // A refusal is remembered: the observations at 53 s and 54 s do not ask for the same song
        // again. The row for a refusal by libmpv expects the same.
        QTest::newRow("its redirect refused")
            << QList<Step>{announce("b"), at(52), locate({}), at(53), at(54)} << Trace{"append b"};
        const QList<Step> appendRefused = {announce("b"), at(52), locate("https://edge/b"),
                                           answer(NextSongJoiner::kNone)};
        QTest::newRow("its append refused by libmpv")
            << with(appendRefused, {at(53), at(54)}) << appendedTrace;
        QTest::newRow("refused, then another song announced")
            << QList<Step>{announce("b"), at(52), locate({}), announce("c")}
            << Trace{"append b", "append c"};
        // Opening a song forgets the refusal, so the same b gets a second chance.
        QTest::newRow("refused, then tried again after an open")
            << QList<Step>{announce("b"), at(52), locate({}), act(Act::Open), announce("b"), at(52)}
            << Trace{"append b", "append b"};
        QTest::newRow("joined as appended")
            << with(appended, {act(Act::Join)}) << appendedTrace + Trace{"join b as 7"};
        // Libmpv has the append but has not yet named its entry, so there is none to join.
        QTest::newRow("ended before the append was answered")
            << QList<Step>{announce("b"), at(52), locate("https://edge/b"), act(Act::Join)}
            << appendedTrace + Trace{"open b"};
        // Entry 7 was b's and is dropped already. The lookup of c is still open, so c is opened
        // and not joined.
        QTest::newRow("ended just after another song was announced")
            << with(appended, {announce("c"), act(Act::Join)})
            << appendedTrace + Trace{"drop 7", "append c", "open c"};
        QTest::newRow("the joined song's length asked once")
            << with(appended, {act(Act::Join), act(Act::Loaded), act(Act::Loaded)})
            << appendedTrace + Trace{"join b as 7", "ask length"};
        QTest::newRow("another song opened before the joined one loaded")
            << with(appended, {act(Act::Join), act(Act::Open), act(Act::Loaded)})
            << appendedTrace + Trace{"join b as 7"};
        // The join puts the position back to 0, so announcing c appends nothing until at(50). The
        // entry it then joins is 8, with nothing left over from 7.
        QTest::newRow("the song after the joined one")
            << with(appended, {act(Act::Join), announce("c"), at(50), locate("https://edge/c"),
                               answer(8), act(Act::Join)})
            << appendedTrace +
                   Trace{"join b as 7", "append c", "load https://edge/c", "join c as 8"};
    }

    void playlist()
    {
        QFETCH(QList<Step>, steps);
        QFETCH(QList<QByteArray>, expected);
        Engine engine;
        for (const Step& step : steps) {
            engine.run(step);
            if (QTest::currentTestFailed())
                return;
        }
        // The whole trace is compared, so a request too many or in another order fails as surely
        // as a missing one.
        QCOMPARE(engine.trace(), expected);
    }
};

QTEST_GUILESS_MAIN(TestNextSongJoiner)
#include "tst_nextsongjoiner.moc"
