// The rules behind the player bar's readouts and buttons, without a window.
#include "catalogue/Catalogue.h"
#include "ornaments/GlowItem.h"
#include "state/PlayerScreenState.h"
#include "state/SpokenText.h"
#include "state/TimeFormat.h"
#include "support/FakeEngine.h"
#include "views/PlayerBarFit.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Both state tests and the bass tests build their catalogue from this pair of files; only the
// presence of a catalogue matters to them, not its contents.
Deployment twoSongs()
{
    return {{QStringLiteral("A - One.mp3"), QStringLiteral("B - Two.mp3")},
            QStringLiteral("https://127.0.0.1/songs/"),
            {}};
}

} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data runs first and fills a table,
// then the slot of the same name runs once per row, fetching columns by the names given there.
// Catalogue and state are built inside the slots, so no level or mode carries over between rows.
class TestScreenRules : public QObject
{
    Q_OBJECT

private slots:
    void formatsDurations_data()
    {
        QTest::addColumn<qint64>("us");
        QTest::addColumn<QString>("text");
        // The cast is needed because a value streamed into a row must have exactly its column's
        // type; a plain int would fail the table's type check.
        QTest::newRow("zero") << qint64(0) << u"0:00"_s;
        QTest::newRow("9 s") << qint64(9'000'000) << u"0:09"_s;
        // Part seconds are cut off, not rounded: 59.9 s must not read 1:00.
        QTest::newRow("59.9 s") << qint64(59'900'000) << u"0:59"_s;
        QTest::newRow("61 s") << qint64(61'000'000) << u"1:01"_s;
        // Minutes run on past the hour: 3725 s is 62 × 60 + 5.
        QTest::newRow("1 h 2 min 5 s") << qint64(3'725'000'000) << u"62:05"_s;
    }

    void formatsDurations()
    {
        QFETCH(qint64, us);
        QFETCH(QString, text);
        QCOMPARE(formatTime(us), text);
    }

    void repeatGlyphFollowsTheMode()
    {
        Catalogue songs(twoSongs());
        PlayerScreenState state(songs, std::make_unique<FakeEngine>(), nullptr);
        // A screen reader hears each mode by name, all and one apart.
        const QList<std::tuple<QString, QString, bool, QString>> cycle = {
            {u"off"_s, u"↻"_s, false, u"Repeat off"_s},
            {u"all"_s, u"↻"_s, true, u"Repeat all"_s},
            {u"one"_s, u"↻¹"_s, true, u"Repeat one"_s},
            {u"off"_s, u"↻"_s, false, u"Repeat off"_s},
        };
        // Each entry is checked before the step, so the first is the starting mode and the last
        // proves that the cycle wraps round.
        for (const auto& [mode, glyph, active, name] : cycle) {
            QCOMPARE(state.repeat(), mode);
            QCOMPARE(state.repeatGlyph(), glyph);
            QCOMPARE(state.repeatActive(), active);
            QCOMPARE(state.repeatName(), name);
            state.cycleRepeat();
        }
    }

    void bassBarsStepTheLevel_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("bar");
        QTest::addColumn<int>("after");
        QTest::newRow("5, bar 3") << 5 << 3 << 3;
        // Picking the bar that equals the level lowers it by one, 5 to 4; any other bar sets the
        // level to itself. That is how a click on bar 1 reaches 0.
        QTest::newRow("5, bar 5") << 5 << 5 << 4;
        QTest::newRow("5, bar 8") << 5 << 8 << 8;
        QTest::newRow("1, bar 1") << 1 << 1 << 0;
        QTest::newRow("0, bar 10") << 0 << 10 << 10;
    }

    void bassBarsStepTheLevel()
    {
        QFETCH(int, before);
        QFETCH(int, bar);
        QFETCH(int, after);
        Catalogue songs(twoSongs());
        PlayerScreenState state(songs, std::make_unique<FakeEngine>(), nullptr);
        state.pickBassBar(before);
        // Confirms the starting level, since a pick is relative to the level already held and the
        // second pick would otherwise prove nothing.
        QCOMPARE(state.bass(), before);
        state.pickBassBar(bar);
        QCOMPARE(state.bass(), after);
    }

    // The bass control's keys and a screen reader's steps set the level
    // itself, never beyond its range, and apply and save it as a click does.
    void bassLevelIsSetWithinItsRange_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("kept");
        QTest::newRow("off") << 0 << 0;
        QTest::newRow("middle") << 6 << 6;
        QTest::newRow("strongest") << 10 << 10;
        QTest::newRow("above") << 11 << 10;
        QTest::newRow("below") << -1 << 0;
    }

    void bassLevelIsSetWithinItsRange()
    {
        QFETCH(int, level);
        QFETCH(int, kept);
        Catalogue songs(twoSongs());
        PlayerScreenState state(songs, std::make_unique<FakeEngine>(), nullptr);
        // Values outside the range are clamped, not refused: 11 is kept as 10 and -1 as 0.
        state.setBass(level);
        QCOMPARE(state.bass(), kept);
    }

    void spokenNamesCarryTheSong()
    {
        QCOMPARE(SpokenText::likeName(u"Night Drive"_s), u"Like Night Drive"_s);
        QCOMPARE(SpokenText::rowName(u"Night Drive"_s, u"Neon"_s, false),
                 u"Night Drive, Neon"_s);
        QCOMPARE(SpokenText::rowName(u"Night Drive"_s, u"Neon"_s, true),
                 u"Night Drive, Neon, liked"_s);
    }

    void glowIsASoftHaloOfTheColour()
    {
        const QColor colour(0xC2, 0xFF, 0x4D);
        QColor tinted = colour;
        tinted.setAlphaF(0.35f);
        const QImage glow = GlowItem::render(tinted, 44, 18);
        // sigma 0.57735 × 18 + 0.5 reaches 33 pixels beyond the disc.
        QCOMPARE(glow.size(), QSize(44 + 2 * 33, 44 + 2 * 33));
        // The image is 110 pixels square, so (55, 55) is its centre. Full tint alpha is 0.35 ×
        // 255, about 89, which sets the upper limit; the lower one leaves room for what the blur
        // takes away.
        const QColor centre = glow.pixelColor(55, 55);
        QVERIFY(centre.alpha() > 70 && centre.alpha() <= 90);
        // The blur may thin the alpha but must not darken the colour.
        QCOMPARE(centre.green(), 0xFF);
        QCOMPARE(glow.pixelColor(0, 0).alpha(), 0);
        // Round and fading outwards.
        QCOMPARE(glow.pixelColor(55, 10).alpha(), glow.pixelColor(10, 55).alpha());
        // These points lie 45 and 30 pixels from the centre, both outside the disc's radius of 22.
        QVERIFY(glow.pixelColor(55, 10).alpha() < glow.pixelColor(55, 25).alpha());
        QVERIFY(glow.pixelColor(55, 25).alpha() < centre.alpha());
    }

    // Time 100 and queue 30 always; "VOL" 25; "BASS" with its bars 105;
    // spacing 10. Everything needs 100+25+72+105+30 plus four spacings.
    void rightGroupGivesWay_data()
    {
        QTest::addColumn<double>("available");
        QTest::addColumn<bool>("bass");
        QTest::addColumn<bool>("volume");
        QTest::addColumn<double>("volumeWidth");
        QTest::newRow("room to spare") << 500.0 << true << true << 72.0;
        QTest::newRow("just everything") << 372.0 << true << true << 72.0;
        // One pixel short drops the bass before the slider shrinks at all. That frees 105 plus a
        // spacing, so the slider keeps its 72.
        QTest::newRow("bass goes first") << 371.0 << false << true << 72.0;
        QTest::newRow("full slider without bass") << 257.0 << false << true << 72.0;
        // Without bass the full need is 257; 240 is 17 short, and 72 - 17 leaves 55.
        QTest::newRow("slider shrinks") << 240.0 << false << true << 55.0;
        QTest::newRow("shortest slider") << 221.0 << false << true << 36.0;
        // The slider stops at 36, which needs 221; below that the volume goes whole.
        QTest::newRow("volume goes next") << 220.0 << false << false << 0.0;
        QTest::newRow("time and queue stay") << 100.0 << false << false << 0.0;
        QTest::newRow("no width yet") << 0.0 << false << false << 0.0;
    }

    void rightGroupGivesWay()
    {
        QFETCH(double, available);
        QFETCH(bool, bass);
        QFETCH(bool, volume);
        QFETCH(double, volumeWidth);
        // The values are positional: available width, spacing, time, volume label, bass, queue.
        // Swapping two would still compile.
        const PlayerBarFit::Fit fit = PlayerBarFit::fit({available, 10, 100, 25, 105, 30});
        QCOMPARE(fit.showBass, bass);
        QCOMPARE(fit.showVolume, volume);
        QCOMPARE(fit.volumeWidth, volumeWidth);
    }
};

// The moc include that follows is needed because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestScreenRules)
#include "tst_screenrules.moc"
