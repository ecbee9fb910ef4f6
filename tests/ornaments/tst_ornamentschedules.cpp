// The ornaments' timing and looks, driven by a clock that a test moves.
#include "FakeClock.h"

#include "app/ScreenExposure.h"
#include "ornaments/BassBarsLook.h"
#include "ornaments/EqBarsState.h"
#include "ornaments/FramePaced.h"
#include "ornaments/FrameTicker.h"
#include "ornaments/GlitchLogoState.h"
#include "ornaments/RecDotState.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Always draws the same number and remembers the bound it was asked for.
struct FixedRandom
{
    // With 0 the first burst falls due at 1500 ms, the shortest pause there can be.
    int value = 0;
    // Stays 0 until something is drawn, so a test can tell which range the logo asked for.
    int lastBound = 0;

    // The returned function keeps a pointer to this object, so the object must stay in place and
    // outlive the logo that draws from it. The tests declare it before the logo, which destroys it
    // after.
    GlitchLogoState::Random source()
    {
        return [this](int bound) {
            lastBound = bound;
            return value;
        };
    }
};

// A snapshot by value, so a test can hold the looks of one moment against those of a later one.
// The tables fill it by position: offsets and opacity of the signal copy, then those of the alert
// copy.
struct Copies
{
    double signalDx, signalDy, signalOpacity, alertDx, alertDy, alertOpacity;
};

// The order must match the fields of Copies. All six are doubles, so a swapped pair would compile
// and only show up as a failed comparison.
Copies copiesOf(const GlitchLogoState& logo)
{
    return {logo.signalDx(), logo.signalDy(), logo.signalOpacity(),
            logo.alertDx(),  logo.alertDy(),  logo.alertOpacity()};
}

// A failed check returns from this helper only: Qt Test records the failure, but the calling test
// runs on to its next line.
void compareCopies(const Copies& actual, const Copies& expected)
{
    QVERIFY(qFuzzyCompare(actual.signalDx, expected.signalDx));
    // qFuzzyCompare is relative, so against an expected 0 it accepts nothing but an exact 0. The
    // vertical offsets are 0 in many rows, hence the shift by 1; the other four values are nonzero
    // in every row.
    QVERIFY(qFuzzyCompare(1.0 + actual.signalDy, 1.0 + expected.signalDy));
    QVERIFY(qFuzzyCompare(actual.signalOpacity, expected.signalOpacity));
    QVERIFY(qFuzzyCompare(actual.alertDx, expected.alertDx));
    QVERIFY(qFuzzyCompare(1.0 + actual.alertDy, 1.0 + expected.alertDy));
    QVERIFY(qFuzzyCompare(actual.alertOpacity, expected.alertOpacity));
}

// At rest the intensity is 0, yet the copies keep these small offsets and faint opacities of their
// own, so they are not the burst's values scaled down to nothing.
constexpr Copies kRest{-0.8, 0.0, 0.22, 0.8, 0.0, 0.18};

} // namespace

// Qt Test carries table columns as QVariant and refuses to compile addColumn for a type not
// declared this way. The macro specialises a Qt template, so it has to stand outside the unnamed
// namespace.
Q_DECLARE_METATYPE(Copies)

class TestOrnamentSchedules : public QObject
{
    Q_OBJECT

private slots:
    // A test that hides the window shows it again, whatever it asserted.
    void cleanup() { ScreenExposure::instance().setShown(true); }

    void logoRestsUntilTheFirstBurst()
    {
        FakeClock clock;
        FixedRandom random;
        GlitchLogoState logo(clock, random.source());
        logo.initState();
        // A draw of 0 puts the burst at 1500 ms, so this is the last millisecond of the shortest
        // possible rest.
        clock.advance(1499);
        QVERIFY(!logo.glitching());
        QCOMPARE(logo.phase(), 0);
        compareCopies(copiesOf(logo), kRest);
    }

    // Times count from the start of the burst. The steps last 65, 35 and 55 ms, and each is
    // checked at its first and its last millisecond, so a limit that is off by one fails.
    void burstStepsFollowTheTable_data()
    {
        QTest::addColumn<int>("sinceFireMs");
        QTest::addColumn<bool>("glitching");
        QTest::addColumn<double>("intensity");
        QTest::addColumn<int>("phase");
        QTest::addColumn<Copies>("copies");
        QTest::newRow("step 1 at 0")
            << 0 << true << 1.0 << 1 << Copies{-3.8, 0, 0.72, 3.2, 0, 0.62};
        QTest::newRow("step 1 until 64")
            << 64 << true << 1.0 << 1 << Copies{-3.8, 0, 0.72, 3.2, 0, 0.62};
        // The sideways offsets and opacities are those of step 1 times the intensity: -3.8 × 0.35
        // = -1.33 and 0.72 × 0.35 = 0.252. The vertical offset is not scaled that way: it belongs
        // to the step, 1.2 on the signal copy here and -1.0 on the alert copy in step 3.
        QTest::newRow("step 2 at 65")
            << 65 << true << 0.35 << 2 << Copies{-1.33, 1.2, 0.252, 1.12, 0, 0.217};
        QTest::newRow("step 2 until 99")
            << 99 << true << 0.35 << 2 << Copies{-1.33, 1.2, 0.252, 1.12, 0, 0.217};
        QTest::newRow("step 3 at 100")
            << 100 << true << 0.85 << 3 << Copies{-3.23, 0, 0.612, 2.72, -1.0, 0.527};
        QTest::newRow("step 3 until 154")
            << 154 << true << 0.85 << 3 << Copies{-3.23, 0, 0.612, 2.72, -1.0, 0.527};
        QTest::newRow("rest at 155") << 155 << false << 0.0 << 0 << kRest;
    }

    void burstStepsFollowTheTable()
    {
        QFETCH(int, sinceFireMs);
        QFETCH(bool, glitching);
        QFETCH(double, intensity);
        QFETCH(int, phase);
        QFETCH(Copies, copies);
        FakeClock clock;
        FixedRandom random{700};
        GlitchLogoState logo(clock, random.source());
        logo.initState();
        // One jump crosses the pause and the step timers armed along the way. This works because
        // the clock fires each at its own due time: for the row at 100, the steps at 0, 65 and 100
        // have all run when it returns.
        clock.advance(1500 + 700 + sinceFireMs);
        QCOMPARE(logo.glitching(), glitching);
        QCOMPARE(logo.intensity(), intensity);
        QCOMPARE(logo.phase(), phase);
        compareCopies(copiesOf(logo), copies);
    }

    void burstComesAfter1500PlusTheDraw_data()
    {
        QTest::addColumn<int>("draw");
        // The bound is 3500 and itself excluded, so 0 and 3499 are the two ends of the range and
        // the pause runs from 1500 to 4999 ms.
        QTest::newRow("smallest") << 0;
        QTest::newRow("middle") << 1234;
        QTest::newRow("largest") << 3499;
    }

    void burstComesAfter1500PlusTheDraw()
    {
        QFETCH(int, draw);
        FakeClock clock;
        FixedRandom random{draw};
        GlitchLogoState logo(clock, random.source());
        // Connected before initState, so a change made by starting up would be counted too and
        // break the expected 0 below.
        QSignalSpy changes(&logo, &GlitchLogoState::glitchChanged);
        logo.initState();
        // The first pause is drawn inside initState itself, before the clock has moved.
        QCOMPARE(random.lastBound, 3500);
        // With a draw of 1234 this stops at 2733 ms, one short of the burst at 2734.
        clock.advance(1500 + draw - 1);
        QCOMPARE(changes.count(), 0);
        clock.advance(1);
        QVERIFY(logo.glitching());
        // The next pause is drawn only once the burst is over, and runs
        // from its end.
        clock.advance(155);
        QVERIFY(!logo.glitching());
        clock.advance(1500 + draw - 1);
        // One burst makes four changes: its three steps and the return to rest. The fifth is the
        // first step of the next burst.
        QCOMPARE(changes.count(), 4);
        clock.advance(1);
        QCOMPARE(changes.count(), 5);
    }

    void oneTimerChainAtATime()
    {
        FakeClock clock;
        FixedRandom random{100};
        GlitchLogoState logo(clock, random.source());
        logo.initState();
        // The second call must not start a chain beside the first. Two chains would leave two
        // timers pending and play bursts over each other.
        logo.initState();
        QCOMPARE(clock.pendingCount(), 1);
        // With a draw of 100 a round takes 1600 + 155 = 1755 ms, so 20 seconds hold eleven full
        // rounds. All due times are multiples of 5, so the loop looks right after each timer has
        // fired and must find its successor armed.
        for (int ms = 0; ms < 20000; ms += 5) {
            clock.advance(5);
            QCOMPARE(clock.pendingCount(), 1);
        }
    }

    void removedLogoStaysAsItWasAndArmsNothing()
    {
        FakeClock clock;
        FixedRandom random{0};
        GlitchLogoState logo(clock, random.source());
        logo.initState();
        // 70 ms into the burst is inside step 2, which runs from 65 to 99. A timer for step 3 is
        // pending when the logo is disposed of.
        clock.advance(1500 + 70);
        QCOMPARE(logo.phase(), 2);
        const Copies during = copiesOf(logo);
        // Connected just before dispose, so it hears a change made by dispose itself as well as
        // one made by the timer left behind.
        QSignalSpy changes(&logo, &GlitchLogoState::glitchChanged);
        logo.dispose();
        clock.advance(10000);
        QCOMPARE(changes.count(), 0);
        // Disposing freezes the burst where it was, with no return to rest: the phase, the flag
        // and the copies all keep their values of 70 ms.
        QCOMPARE(logo.phase(), 2);
        QVERIFY(logo.glitching());
        compareCopies(copiesOf(logo), during);
        // The pending timer has fired and gone without arming another. A chain still alive would
        // leave one here.
        QCOMPARE(clock.pendingCount(), 0);
    }

    void destroyedLogoLeavesItsTimerHarmless()
    {
        FakeClock clock;
        FixedRandom random{0};
        // On the heap, so that it can go before the clock, which still holds the callback for step
        // 2, due at 65 ms.
        auto* logo = new GlitchLogoState(clock, random.source());
        logo->initState();
        clock.advance(1500 + 10);
        delete logo;
        // Runs the callback left in the clock after its logo is gone. It must neither reach into
        // the deleted object nor arm a new timer.
        clock.advance(10000);
        QCOMPARE(clock.pendingCount(), 0);
    }

    void hiddenLogoPlaysNoBurstAndDrawsTheNextFromItsReturn_data()
    {
        QTest::addColumn<int>("hiddenAtMs");
        QTest::addColumn<int>("hiddenForMs");
        // The first burst is due at 2200 (1500 + the draw of 700).
        QTest::newRow("between bursts, for a minute") << 1000 << 60000;
        // Hidden during a burst, which has to be cut short: the logo must rest at once, not play
        // its third step unseen.
        QTest::newRow("in a burst's second step") << 2200 + 70 << 60000;
        // The due time of 2200 passes while the logo is hidden, and the return at 2209 must not
        // make up for it.
        QTest::newRow("just before a burst, briefly") << 2199 << 10;
        QTest::newRow("before the first burst, past it") << 500 << 2000;
    }

    void hiddenLogoPlaysNoBurstAndDrawsTheNextFromItsReturn()
    {
        QFETCH(int, hiddenAtMs);
        QFETCH(int, hiddenForMs);
        FakeClock clock;
        FixedRandom random{700};
        GlitchLogoState logo(clock, random.source());
        logo.initState();
        clock.advance(hiddenAtMs);
        // Takes effect within the call: the checks below run with no event loop and no clock step
        // in between. The exposure is shared by the whole process, so cleanup has to undo it for
        // the next test.
        ScreenExposure::instance().setShown(false);
        // Out of sight the logo rests, so it comes back resting.
        QVERIFY(!logo.glitching());
        compareCopies(copiesOf(logo), kRest);
        // Connected after hiding, because hiding a logo in mid-burst changes it to rest, and that
        // change is not the one being looked for.
        QSignalSpy changes(&logo, &GlitchLogoState::glitchChanged);
        clock.advance(hiddenForMs);
        QCOMPARE(changes.count(), 0);

        ScreenExposure::instance().setShown(true);
        // The next burst is drawn from the return, like the first from the
        // logo's first showing: none is due at once.
        clock.advance(1500 + 700 - 1);
        QCOMPARE(changes.count(), 0);
        clock.advance(1);
        QCOMPARE(changes.count(), 1);
        QCOMPARE(logo.phase(), 1);
        // And the chain goes on as before, one at a time.
        clock.advance(155 + 1500 + 700);
        // Three more changes end the first burst, and the fifth opens the next one exactly 155 +
        // 2200 ms after the first opened.
        QCOMPARE(changes.count(), 5);
        QCOMPARE(logo.phase(), 1);
    }

    void shownAgainTheGlowAndDotStandWhereTheyAreNow()
    {
        FakeClock clock;
        FixedRandom random;
        GlitchLogoState logo(clock, random.source());
        RecDotState dot(clock);
        // Both waves are measured from here, at clock time 0, so the elapsed time alone fixes
        // where they stand later.
        logo.initState();
        dot.initState();
        ScreenExposure::instance().setShown(false);
        // Ten whole glow waves and a quarter of one: the glow is halfway up from 0.3 to 1.0, which
        // is 0.65.
        clock.advance(950 + 3800 * 10);
        // Before any frame runs or any event is handled: the first frame the
        // window draws on its return already has them.
        ScreenExposure::instance().setShown(true);
        QVERIFY(qFuzzyCompare(logo.glow(), 0.65));
        // 38950 ms is 1550 into the dot's 2200 ms wave: 450 ms into its fall.
        QVERIFY(qFuzzyCompare(dot.dotOpacity(), 1.0 - 0.85 * (1.0 - 450.0 / 1100)));
    }

    void barsPausedOutOfSightAreStubsWhenShown()
    {
        FakeClock clock;
        EqBarsState bars(clock);
        bars.initState();
        bars.setPlaying(true);
        clock.advance(300);
        bars.tick();
        // Makes sure the bars really moved, since stubs at the end would otherwise prove nothing.
        QVERIFY(bars.tallest() > 2.0);
        ScreenExposure::instance().setShown(false);
        clock.advance(2000);
        // Stopped while hidden, so no frame shows the sinking. No bar takes longer than 700 ms to
        // sink, so the 5000 ms that follow finish it.
        bars.setPlaying(false);
        clock.advance(5000);
        QSignalSpy moved(&bars, &EqBarsState::heightsChanged);
        ScreenExposure::instance().setShown(true);
        // The return brings the heights up to date within the call, and all six bars share a
        // single signal.
        QCOMPARE(moved.count(), 1);
        QCOMPARE(bars.heights(), QList<double>(6, 2.0));
    }

    void barsPlayingOutOfSightMoveOnFromTheirPresentPlace()
    {
        FakeClock clock;
        EqBarsState bars(clock);
        bars.initState();
        bars.setPlaying(true);
        ScreenExposure::instance().setShown(false);
        // Bar 2 (380 ms) is at its top at 380 + 760 n: 380 + 760 × 13.
        clock.advance(10260);
        ScreenExposure::instance().setShown(true);
        // Bar 2 sits at index 1. No tick is called here: the return alone must work out the height
        // from the clock, not go on from where the bars were when hidden.
        QCOMPARE(bars.heights().at(1), 18.0);
        QCOMPARE(bars.tallest(), 18.0);
    }

    void glowPulsesOnA3800MsTriangle_data()
    {
        QTest::addColumn<int>("atMs");
        QTest::addColumn<double>("k");
        // The factor climbs from 0.3 to 1.0 in 1900 ms and falls back in the same time: at 950 it
        // is 0.3 + 0.7 × 950 / 1900 = 0.65.
        QTest::newRow("start") << 0 << 0.3;
        QTest::newRow("quarter") << 950 << 0.65;
        QTest::newRow("top") << 1900 << 1.0;
        QTest::newRow("falling") << 2850 << 0.65;
        QTest::newRow("bottom again") << 3800 << 0.3;
        QTest::newRow("second top") << 5700 << 1.0;
    }

    void glowPulsesOnA3800MsTriangle()
    {
        QFETCH(int, atMs);
        QFETCH(double, k);
        FakeClock clock;
        FixedRandom random;
        GlitchLogoState logo(clock, random.source());
        logo.initState();
        clock.advance(atMs);
        // Jumping the clock does not refresh the glow by itself; a tick stands in for the frame
        // that would.
        logo.tick();
        QVERIFY(qFuzzyCompare(logo.glow(), k));
        // All four glows follow the same factor, each with a strength of its own, so they pulse in
        // step. The bursts that come at 1500 ms and later leave them alone.
        QVERIFY(qFuzzyCompare(logo.nearGlowOpacity(), 0.95 * k));
        QVERIFY(qFuzzyCompare(logo.midGlowOpacity(), 0.55 * k));
        QVERIFY(qFuzzyCompare(logo.farGlowOpacity(), 0.28 * k));
        QVERIFY(qFuzzyCompare(logo.fmGlowOpacity(), 0.4 * k));
    }

    void glowNeverFadesOut()
    {
        FakeClock clock;
        FixedRandom random;
        GlitchLogoState logo(clock, random.source());
        logo.initState();
        logo.tick();
        // At its lowest the factor is 0.3, not 0: 0.95 × 0.3 = 0.285, and likewise for the rest.
        QVERIFY(qFuzzyCompare(logo.nearGlowOpacity(), 0.285));
        QVERIFY(qFuzzyCompare(logo.midGlowOpacity(), 0.165));
        QVERIFY(qFuzzyCompare(logo.farGlowOpacity(), 0.084));
        QVERIFY(qFuzzyCompare(logo.fmGlowOpacity(), 0.12));
    }

    void eqBarsStandStillUntilPlayed()
    {
        FakeClock clock;
        EqBarsState bars(clock);
        bars.initState();
        clock.advance(1000);
        bars.tick();
        // Six bars at their stub height of 2. Time and ticks alone must not raise them.
        QCOMPARE(bars.heights(), QList<double>(6, 2.0));
        QCOMPARE(bars.tallest(), 2.0);
    }

    void eqBarsRiseEachAtItsOwnTempo()
    {
        FakeClock clock;
        EqBarsState bars(clock);
        bars.initState();
        bars.setPlaying(true);
        clock.advance(380);
        bars.tick();
        // Bar 2 is first at the top, bar 3 furthest from it.
        QCOMPARE(bars.level(1), 1.0);
        // Indices count from 0, so this is bar 3, which needs 700 ms to the top and has done 380
        // of them.
        QVERIFY(qFuzzyCompare(bars.level(2), 380.0 / 700.0));
        QCOMPARE(bars.heights().at(1), 18.0);
        QCOMPARE(bars.tallest(), 18.0);
        // Then it falls: the cycle of bar 2 is 760 ms.
        clock.advance(190);
        bars.tick();
        // 570 ms in, bar 2 has fallen for 190 of its 380 ms.
        QVERIFY(qFuzzyCompare(bars.level(1), 0.5));
        clock.advance(190);
        bars.tick();
        QCOMPARE(bars.level(1), 0.0);
    }

    void eqBarsStartMovingWhenCreatedPlaying()
    {
        FakeClock clock;
        EqBarsState bars(clock);
        // Set before initState, the flag is only remembered: the 500 ms that follow do not count,
        // and the wave starts at initState.
        bars.setPlaying(true);
        clock.advance(500);
        bars.tick();
        QCOMPARE(bars.level(0), 0.0);
        bars.initState();
        clock.advance(275);
        bars.tick();
        // 275 of bar 1's 550 ms. Had the earlier 500 ms counted, the bar would be at 775 and
        // falling.
        QVERIFY(qFuzzyCompare(bars.level(0), 0.5));
    }

    void eqBarSinksInItsShareOfTheDuration_data()
    {
        QTest::addColumn<int>("bar");
        QTest::addColumn<int>("playedMs");
        QTest::addColumn<int>("sinkMs");
        QTest::newRow("bar 1 at the top sinks in 550") << 0 << 550 << 550;
        QTest::newRow("bar 1 halfway sinks in 275") << 0 << 275 << 275;
        QTest::newRow("bar 3 at the top sinks in 700") << 2 << 700 << 700;
        QTest::newRow("bar 3 halfway sinks in 350") << 2 << 350 << 350;
        // Sinking takes the present level times the bar's duration. At 665 ms bar 2 is 285 ms into
        // its fall, at 1 - 285 / 380 = 0.25, and 0.25 × 380 = 95 ms.
        QTest::newRow("bar 2 falling at a quarter sinks in 95") << 1 << 665 << 95;
    }

    void eqBarSinksInItsShareOfTheDuration()
    {
        QFETCH(int, bar);
        QFETCH(int, playedMs);
        QFETCH(int, sinkMs);
        FakeClock clock;
        EqBarsState bars(clock);
        bars.initState();
        bars.setPlaying(true);
        clock.advance(playedMs);
        // No tick comes before this, so stopping has to take the level from the clock at this
        // moment, not from the last frame drawn.
        bars.setPlaying(false);
        clock.advance(sinkMs - 1);
        bars.tick();
        // One millisecond early the bar must still be up, which rules out a sink that is too quick
        // as well as one that is too slow.
        QVERIFY(bars.level(bar) > 0.0);
        clock.advance(1);
        bars.tick();
        QCOMPARE(bars.level(bar), 0.0);
        clock.advance(5000);
        bars.tick();
        QCOMPARE(bars.heights().at(bar), 2.0);
    }

    void eqBarsTurnAroundWithoutAJump()
    {
        FakeClock clock;
        EqBarsState bars(clock);
        bars.initState();
        bars.setPlaying(true);
        clock.advance(275);
        bars.setPlaying(false);
        clock.advance(110);
        bars.tick();
        const double low = bars.level(0);
        // Half up after 275 ms, then down by 110 / 550 = 0.2, which leaves 0.3.
        QVERIFY(qFuzzyCompare(low, 0.5 - 110.0 / 550.0));
        bars.setPlaying(true);
        bars.tick();
        // The clock has not moved since, so playing again must keep the level. Restarting the wave
        // from the bottom would show as a drop to 0.
        QCOMPARE(bars.level(0), low);
        clock.advance(55);
        bars.tick();
        QVERIFY(qFuzzyCompare(bars.level(0), low + 0.1));
    }

    void eqBarsIgnoreTheSameFlagAgain()
    {
        FakeClock clock;
        EqBarsState steady(clock);
        EqBarsState rebuilt(clock);
        // Both start at the same clock time, so the repeated call in the loop is the only
        // difference between them.
        for (EqBarsState* bars : {&steady, &rebuilt}) {
            bars->initState();
            bars->setPlaying(true);
        }
        // 200 frames of 16 ms are 3200 ms, enough for bar 2 to go up and down four times. If a
        // repeated flag restarted the wave, the rebuilt bars would never get far off the bottom.
        for (int frame = 0; frame < 200; ++frame) {
            clock.advance(16);
            rebuilt.setPlaying(true);
            steady.tick();
            rebuilt.tick();
            QCOMPARE(rebuilt.heights(), steady.heights());
        }
    }

    void recDotFades_data()
    {
        QTest::addColumn<int>("atMs");
        QTest::addColumn<double>("opacity");
        QTest::newRow("start, opaque") << 0 << 1.0;
        // The dot loses up to 0.85 of its opacity over 1100 ms: halfway it is 1 - 0.85 × 0.5 =
        // 0.575, at the end 0.15.
        QTest::newRow("halfway down") << 550 << 0.575;
        QTest::newRow("faintest") << 1100 << 0.15;
        QTest::newRow("halfway back") << 1650 << 0.575;
        QTest::newRow("opaque again") << 2200 << 1.0;
        QTest::newRow("second faintest") << 3300 << 0.15;
    }

    void recDotFades()
    {
        QFETCH(int, atMs);
        QFETCH(double, opacity);
        FakeClock clock;
        RecDotState dot(clock);
        dot.initState();
        clock.advance(atMs);
        dot.tick();
        QVERIFY2(qFuzzyCompare(dot.dotOpacity(), opacity),
                 qPrintable(QString::number(dot.dotOpacity())));
    }

    void bassBarsLightUpToTheLevel_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<QList<int>>("lit");
        QTest::newRow("level 0") << 0 << QList<int>{};
        QTest::newRow("level 1") << 1 << QList<int>{1};
        QTest::newRow("level 4") << 4 << QList<int>{1, 2, 3, 4};
        QTest::newRow("level 10") << 10 << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    }

    // A press anywhere in a bar's 7-wide slot picks that bar; none is lost
    // between bars or just past the strip's ends.
    void aPressPicksTheBarOfItsSlot_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<int>("bar");
        QTest::newRow("first pixel") << 0.0 << 1;
        QTest::newRow("the first bar's right space") << 6.9 << 1;
        QTest::newRow("the second slot") << 7.0 << 2;
        QTest::newRow("the last pixel") << 69.5 << 10;
        // The slots cover 0 up to 70. Outside them the number is held to 1 and 10, since plain
        // division would give slot 11 for 70.0.
        QTest::newRow("left of the strip") << -0.5 << 1;
        QTest::newRow("right of the strip") << 70.0 << 10;
    }

    void aPressPicksTheBarOfItsSlot()
    {
        QFETCH(double, x);
        QFETCH(int, bar);
        QCOMPARE(BassBarsLook::barAt(x, 7), bar);
    }

    void bassBarsLightUpToTheLevel()
    {
        QFETCH(int, level);
        QFETCH(QList<int>, lit);
        const QColor accent(0xC2, 0xFF, 0x4D);
        for (int bar = 1; bar <= BassBarsLook::barCount(); ++bar) {
            const bool isLit = lit.contains(bar);
            QCOMPARE(BassBarsLook::isLit(bar, level), isLit);
            const QColor fill = BassBarsLook::fill(bar, level);
            const QColor border = BassBarsLook::border(bar, level);
            if (isLit) {
                QCOMPARE(fill.rgb(), accent.rgb());
                // Compared in whole hundredths because QColor stores alpha as an integer and
                // alphaF is not exact. Bar 4 gives 0.15 + 0.28 = 0.43, so 43.
                QCOMPARE(qRound(fill.alphaF() * 100), qRound((0.15 + 0.07 * bar) * 100));
                QCOMPARE(border.rgb(), accent.rgb());
            } else {
                // rgba() includes the alpha, so this also demands that an unlit fill is opaque;
                // rgb() in the lines above ignores it.
                QCOMPARE(fill.rgba(), 0xFF161616u);
                QCOMPARE(border.rgb(), QColor(0x1C, 0x1C, 0x1C).rgb());
            }
            QCOMPARE(qRound(border.alphaF() * 100), 50);
        }
    }

    void litBassFillsGrowToTheRight()
    {
        const QList<double> expected{0.22, 0.29, 0.36, 0.43, 0.50, 0.57, 0.64, 0.71, 0.78, 0.85};
        // Bars count from 1 and the list from 0. The values are written out, so a changed formula
        // cannot carry the expectation along with it.
        for (int bar = 1; bar <= 10; ++bar)
            QVERIFY(qFuzzyCompare(BassBarsLook::litFillOpacity(bar), expected.at(bar - 1)));
    }

    // Slow waves take one frame in two. Whatever runs beside them, and in
    // whatever order tickers come and go, each gets its share of the frames.
    void tickersShareFramesWhateverRunsBeside_data()
    {
        QTest::addColumn<bool>("slowFirst");
        QTest::addColumn<bool>("fastLeaves");
        QTest::newRow("slow alone, then a fast one joins") << true << false;
        QTest::newRow("fast first, then a slow one joins") << false << false;
        QTest::newRow("slow alone, a fast one joins and leaves") << true << true;
    }

    void tickersShareFramesWhateverRunsBeside()
    {
        QFETCH(bool, slowFirst);
        QFETCH(bool, fastLeaves);
        // The counters are declared before the tickers that write to them, so they outlive both.
        int slowTicks = 0;
        int fastTicks = 0;
        FrameTicker slow([&] { ++slowTicks; }, nullptr, 2);
        FrameTicker fast([&] { ++fastTicks; });
        FrameTicker& first = slowFirst ? slow : fast;
        FrameTicker& second = slowFirst ? fast : slow;
        first.start();
        // Waits in real time until the first ticker is well under way, so that the second joins a
        // running sequence.
        QTRY_VERIFY((slowFirst ? slowTicks : fastTicks) >= 3);
        second.start();
        // Ticks made alone would spoil the ratio, so the count starts again once both run.
        slowTicks = 0;
        fastTicks = 0;
        QTRY_VERIFY(fastTicks >= 10);
        // One slow tick for every two fast ones.
        QVERIFY2(qAbs(2 * slowTicks - fastTicks) <= 2,
                 qPrintable(QStringLiteral("slow %1, fast %2").arg(slowTicks).arg(fastTicks)));
        if (!fastLeaves)
            return;
        fast.stop();
        // Checks that the slow ticker goes on once the fast one has left, so it must not depend on
        // the other to keep frames coming.
        const int before = slowTicks;
        QTRY_VERIFY(slowTicks >= before + 3);
    }

    void pacedValuePassesOnAtTheNextFrame_data()
    {
        QTest::addColumn<bool>("immediate");
        QTest::newRow("paced") << false;
        QTest::newRow("immediate") << true;
    }

    void pacedValuePassesOnAtTheNextFrame()
    {
        QFETCH(bool, immediate);
        FramePaced paced;
        paced.setImmediate(immediate);
        paced.setValue(1);
        // The first value goes out at once even when paced, as there is nothing older to show in
        // its place.
        QCOMPARE(paced.shown(), QVariant(1));
        QSignalSpy shown(&paced, &FramePaced::shownChanged);
        paced.setValue(2);
        paced.setValue(3);
        if (immediate) {
            QCOMPARE(paced.shown(), QVariant(3));
            QCOMPARE(shown.count(), 2);
            return;
        }
        // No event loop has run since the two calls, so no frame has come and the old value
        // stands. The 2 is then skipped for good.
        QCOMPARE(paced.shown(), QVariant(1));
        QTRY_COMPARE(paced.shown(), QVariant(3));
        // Both changes went out in one frame.
        QCOMPARE(shown.count(), 1);
        // And no later frame sends them again.
        QTest::qWait(2 * FrameTicker::kFrameIntervalMs);
        QCOMPARE(shown.count(), 1);
    }

    void pacedValueWaitsOutOfSightAndPassesOnAsTheWindowReturns()
    {
        FramePaced paced;
        paced.setValue(1);
        ScreenExposure::instance().setShown(false);
        QSignalSpy shown(&paced, &FramePaced::shownChanged);
        paced.setValue(2);
        paced.setValue(3);
        // Out of sight, frames pass and nothing goes out.
        QTest::qWait(3 * FrameTicker::kFrameIntervalMs);
        QCOMPARE(shown.count(), 0);
        ScreenExposure::instance().setShown(true);
        // The return sends the waiting value within the call, without a frame, and only the
        // latest: 2 is never shown.
        QCOMPARE(shown.count(), 1);
        QCOMPARE(paced.shown(), QVariant(3));
    }

    // With steps, only a move to another step (a pixel of the track) is
    // passed on; the value passed is the exact one of that moment.
    void pacedValuePassesOnlyAMoveToAnotherStep_data()
    {
        QTest::addColumn<QVariant>("next");
        QTest::addColumn<QVariant>("shownAfter");
        QTest::newRow("within the step") << QVariant(0.504) << QVariant(0.5);
        // The step is the nearest one, not the one below: of 100 steps, 0.496 gives 49.6 and so
        // 50, the step of 0.5, while 0.506 gives 50.6 and so 51.
        QTest::newRow("just below, same step") << QVariant(0.496) << QVariant(0.5);
        QTest::newRow("the next step") << QVariant(0.506) << QVariant(0.506);
        QTest::newRow("far away") << QVariant(0.9) << QVariant(0.9);
        QTest::newRow("not a number")
            << QVariant(QStringLiteral("x")) << QVariant(QStringLiteral("x"));
    }

    void pacedValuePassesOnlyAMoveToAnotherStep()
    {
        QFETCH(QVariant, next);
        QFETCH(QVariant, shownAfter);
        FramePaced paced;
        paced.setSteps(100);
        paced.setValue(0.5);
        QSignalSpy shown(&paced, &FramePaced::shownChanged);
        paced.setValue(next);
        // The latest value is readable at once and exact, even when it is held back from being
        // shown.
        QCOMPARE(paced.value(), next);
        QTest::qWait(3 * FrameTicker::kFrameIntervalMs);
        QCOMPARE(paced.shown(), shownAfter);
        QCOMPARE(shown.count(), shownAfter == QVariant(0.5) ? 0 : 1);
    }

    // A value held back within its step goes out once the steps change
    // under it (the track was resized), and a move back to the shown step
    // before the frame sends nothing.
    void pacedValueFollowsItsSteps()
    {
        FramePaced paced;
        paced.setSteps(100);
        paced.setValue(0.5);
        paced.setValue(0.504);
        QSignalSpy shown(&paced, &FramePaced::shownChanged);
        paced.setSteps(1000);
        // In steps of 1000 the shown 0.5 is 500 and the waiting 0.504 is 504, so it goes out
        // within the call, without waiting for a frame.
        QCOMPARE(shown.count(), 1);
        QCOMPARE(paced.shown(), QVariant(0.504));
        paced.setValue(0.6);
        // 0.5041 falls in step 504, the one already shown. The frame compares only the last value,
        // so the detour over 0.6 leaves no trace.
        paced.setValue(0.5041);
        QTest::qWait(3 * FrameTicker::kFrameIntervalMs);
        QCOMPARE(shown.count(), 1);
        QCOMPARE(paced.shown(), QVariant(0.504));
    }

    void pacedValueWaitsNoLongerOnceImmediate()
    {
        FramePaced paced;
        paced.setValue(1);
        paced.setValue(2);
        QCOMPARE(paced.shown(), QVariant(1));
        paced.setImmediate(true);
        // Switching to immediate sends what was waiting, with no event loop in between. Otherwise
        // 2 would stay unseen until the next change.
        QCOMPARE(paced.shown(), QVariant(2));
    }
};

// Needs an event loop for the frame tests but no window, so it runs without a display.
QTEST_GUILESS_MAIN(TestOrnamentSchedules)
#include "tst_ornamentschedules.moc"
