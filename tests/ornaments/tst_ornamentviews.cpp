// The ornaments in a real window: all four come up and draw in their colours,
// and the bass bars are clicked as the player bar holds them. The equaliser's
// bars as drawn.
#include "FakeClock.h"

#include "ornaments/BarStrip.h"
#include "ornaments/EqBarsState.h"
#include "theme/Theme.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

#include <algorithm>
#include <array>
#include <cmath>

// Ties the statically linked plugin into the program, so that the scene's import of Tavro finds
// its types.
Q_IMPORT_QML_PLUGIN(TavroPlugin)

namespace {

// Must match the x and y of the item named "bars" in the scene, since click positions are worked
// out from here.
constexpr int kStripX = 10;
constexpr int kStripY = 10;

// The tests find the items by objectName. The black window matters to the colour check, which
// takes whatever it sees as a colour laid over black. The items stand apart so that each one's
// area holds nothing of the others.
const char* const kScene = R"(
import QtQuick
import Tavro

Window {
    width: 500
    height: 90
    visible: true
    color: "black"

    GlitchLogo {
        objectName: "logo"
        x: 100
        y: 30
    }
    RecDot {
        objectName: "dot"
        x: 300
        y: 30
    }
    EqBars {
        objectName: "eq"
        x: 400
        y: 30
        playing: true
        large: true
    }
    BassBars {
        property int heard

        objectName: "bars"
        x: 10
        y: 10
        level: 4
        onChanged: bar => heard = bar
    }
    // Lit and unlit bars on their surface, beside the look they stand for:
    // a translucent fill under a translucent hairline border.
    Rectangle {
        x: 300
        y: 60
        width: 170
        height: 24
        color: Theme.playerBarSurface

        BassBars {
            objectName: "litBars"
            x: 5
            y: 5
            level: 5
        }
        Row {
            objectName: "lookOfBars"
            x: 90
            y: 5

            Repeater {
                model: BassBarsLook.barCount

                delegate: Item {
                    id: slot

                    required property int index

                    width: 7
                    height: 14

                    Rectangle {
                        x: 1
                        width: 5
                        height: 14
                        color: BassBarsLook.fill(slot.index + 1, 5)

                        Rectangle {
                            readonly property color shade: BassBarsLook.border(slot.index + 1, 5)

                            anchors.fill: parent
                            color: "transparent"
                            border.width: 1
                            border.color: Qt.rgba(shade.r, shade.g, shade.b, shade.a * 0.5)
                        }
                    }
                }
            }
        }
    }
}
)";

// Whether the area, on average, shows the colour at some opacity over black,
// at least as strong as asked in the colour's strongest channel.
QString colourCheck(const QImage& picture, const QRect& area, const QColor& colour, double least)
{
    // Scene coordinates are used as pixel positions, which holds at a device pixel ratio of 1. The
    // right and bottom of a QRect belong to it, hence the inclusive loops.
    std::array<double, 3> sum{};
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = picture.pixel(x, y);
            sum[0] += qRed(p);
            sum[1] += qGreen(p);
            sum[2] += qBlue(p);
        }
    }
    const std::array<double, 3> want{colour.redF(), colour.greenF(), colour.blueF()};
    const auto strongest =
        std::size_t(std::max_element(want.cbegin(), want.cend()) - want.cbegin());
    // On the scale of 0 to 255, averaged over the whole area, so empty pixels around the shape
    // pull it down.
    const double mean = sum[strongest] / (area.width() * area.height());
    if (mean < least)
        return QStringLiteral("%1 on average, %2 wanted").arg(mean).arg(least);
    for (std::size_t c = 0; c < 3; ++c) {
        // Over black, opacity and coverage scale all channels alike, so their ratios stay: sums of
        // 50, 100, 25 and of 200, 400, 100 both give 0.5, 1, 0.25. With a positive least, the
        // check above has already turned away an all-black area, so the divisor is not 0.
        const double share = sum[c] / sum[strongest];
        if (std::abs(share - want[c] / want[strongest]) > 0.1)
            return QStringLiteral("channel %1 is %2 of the strongest").arg(c).arg(share);
    }
    // No message means that the colour was found; the caller tests for just that.
    return {};
}

} // namespace

// All tests share the one window that initTestCase loads, so a test must leave the scene as the
// others expect it.
class TestOrnamentViews : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_engine.addImportPath(QStringLiteral("qrc:/"));
        m_engine.loadData(kScene);
        // A scene with an error loads no root object. Failing here keeps the tests from running
        // against a missing window.
        QCOMPARE(m_engine.rootObjects().size(), 1);
        m_window = qobject_cast<QQuickWindow*>(m_engine.rootObjects().constFirst());
        QVERIFY(m_window);
        // Grabbing and clicking need a window that is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        m_bars = m_window->findChild<QQuickItem*>(QStringLiteral("bars"));
        QVERIFY(m_bars);
        // Ten slots of 7 across. The click positions below rely on this size.
        QCOMPARE(m_bars->width(), 70.0);
        QCOMPARE(m_bars->height(), 14.0);
    }

    void everyOrnamentIsShown_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("leftOfIt"); // this wide a band left of the item, or 0: the item
        QTest::addColumn<QString>("colour");
        QTest::addColumn<double>("least");
        // The least strengths are half of those at the ornaments' faintest.
        QTest::newRow("logo") << QStringLiteral("logo") << 0 << QStringLiteral("accent") << 40.0;
        // The band runs from x 84 to the logo at 100. The bass bars end at 80, so only the glow
        // can colour it.
        QTest::newRow("logo's glow")
            << QStringLiteral("logo") << 16 << QStringLiteral("accent") << 2.0;
        QTest::newRow("dot") << QStringLiteral("dot") << 0 << QStringLiteral("alert") << 15.0;
        QTest::newRow("equaliser") << QStringLiteral("eq") << 0 << QStringLiteral("accent") << 4.0;
    }

    void everyOrnamentIsShown()
    {
        QFETCH(QString, name);
        QFETCH(int, leftOfIt);
        QFETCH(QString, colour);
        QFETCH(double, least);
        auto* item = m_window->findChild<QQuickItem*>(name);
        QVERIFY(item);
        // The dot comes first in its row, before the word "REC".
        if (name == QLatin1StringView("dot"))
            item = item->childItems().value(0);
        // value(0) gives a null pointer when there are no children, so the item is checked again
        // after the dot is picked.
        QVERIFY(item && item->isVisible());
        // The theme colour is looked up by name. A name it does not have gives an invalid colour,
        // which the next line catches, not a wrong one.
        const QColor look = Theme().property(colour.toLatin1().constData()).value<QColor>();
        QVERIFY(look.isValid());
        QRect area = item->mapRectToScene(item->boundingRect()).toAlignedRect();
        if (leftOfIt > 0)
            area = QRect(area.left() - leftOfIt, area.top(), leftOfIt, area.height());
        // The glow and the dot pulse: they show at two moments apart.
        for (int moment = 0; moment < 2; ++moment) {
            // A glow wave lasts 3800 ms and a dot wave 2200, so after 700 ms both stand at another
            // strength.
            if (moment > 0)
                QTest::qWait(700);
            const QString fault = colourCheck(m_window->grabWindow(), area, look, least);
            QVERIFY2(fault.isEmpty(), qPrintable(fault));
        }
    }

    void clickReportsTheBarNumber_data()
    {
        QTest::addColumn<int>("bar");
        QTest::addColumn<int>("offset");
        // Each bar takes 7 across: a 1-wide space, the 5-wide bar, a space.
        for (int bar = 1; bar <= 10; ++bar) {
            // Both edges of each slot are clicked as well as its middle, so a gap or an overlap
            // between neighbours would show.
            QTest::addRow("bar %d, left space", bar) << bar << 0;
            QTest::addRow("bar %d, middle", bar) << bar << 3;
            QTest::addRow("bar %d, right space", bar) << bar << 6;
        }
    }

    void clickReportsTheBarNumber()
    {
        QFETCH(int, bar);
        QFETCH(int, offset);
        // The signal is named by text because m_bars is held as a plain QQuickItem, which has no
        // such member to point to.
        QSignalSpy reports(m_bars, SIGNAL(changed(int)));
        // Bar 3 with offset 6 is clicked at x = 10 + 14 + 6 = 30, halfway down the 14-high strip.
        const QPoint at(kStripX + 7 * (bar - 1) + offset, kStripY + 7);
        QTest::mouseClick(m_window, Qt::LeftButton, {}, at);
        QCOMPARE(reports.count(), 1);
        QCOMPARE(reports.constFirst().constFirst().toInt(), bar);
        // Shows that the number also reached the handler written in the scene.
        QCOMPARE(m_bars->property("heard").toInt(), bar);
        // The bars only report; the level is the holder's to change.
        QCOMPARE(m_bars->property("level").toInt(), 4);
    }

    void outsideTheStripReportsNothing()
    {
        QSignalSpy reports(m_bars, SIGNAL(changed(int)));
        // The strip covers x 10 to 79, so 9 and 80 are the nearest pixels outside it.
        QTest::mouseClick(m_window, Qt::LeftButton, {}, QPoint(kStripX - 1, kStripY + 7));
        QTest::mouseClick(m_window, Qt::LeftButton, {}, QPoint(kStripX + 70, kStripY + 7));
        QCOMPARE(reports.count(), 0);
    }

    // Drawn opaque, one rectangle each, the bars show on their surface
    // exactly as their translucent layers do.
    void bassBarsShowAsTheirTranslucentLayers()
    {
        auto* bars = m_window->findChild<QQuickItem*>(QStringLiteral("litBars"));
        auto* look = m_window->findChild<QQuickItem*>(QStringLiteral("lookOfBars"));
        QVERIFY(bars && look);
        // Both pieces are compared pixel by pixel, so they must be equally large first.
        QCOMPARE(look->size(), bars->size());
        // One picture serves both, so they are compared at the same moment. Level 5 of ten gives
        // lit and unlit bars alike.
        const QImage picture = m_window->grabWindow();
        const auto area = [](const QQuickItem* item) {
            return item->mapRectToScene(item->boundingRect()).toAlignedRect();
        };
        QCOMPARE(picture.copy(area(bars)), picture.copy(area(look)));
    }

    void barStripStandsTheBarsOnTheRowsBottom_data()
    {
        QTest::addColumn<int>("elapsedMs");
        QTest::newRow("stubs, not played") << 0;
        QTest::newRow("all rising") << 190;
        QTest::newRow("bar 2 at the top") << 380;
        // Bar 2 is 320 ms into its 380 ms fall here, so short and tall bars stand side by side.
        QTest::newRow("bar 3 at the top, bar 2 falling") << 700;
    }

    void barStripStandsTheBarsOnTheRowsBottom()
    {
        QFETCH(int, elapsedMs);
        FakeClock clock;
        EqBarsState bars(clock);
        bars.initState();
        if (elapsedMs > 0) {
            bars.setPlaying(true);
            clock.advance(elapsedMs);
            bars.tick();
        }
        constexpr int kTop = 5;
        constexpr int kLeft = 5;
        QQuickWindow window;
        window.setColor(Qt::black);
        window.resize(40, 30);
        // Declared after the window, the state and the clock, so it is destroyed before what it is
        // attached to and reads from.
        BarStrip strip(window.contentItem());
        strip.setPosition(QPointF(kLeft, kTop));
        // As high as a bar can get, whatever the present heights. Six bars at a pitch of 5 after
        // an inset of 1 end at 29, inside the 30.
        strip.setSize(QSizeF(30, EqBarsState::highest()));
        strip.setInset(1);
        strip.setPitch(5);
        strip.setBarWidth(3);
        strip.setRadius(1);
        strip.setColor(Qt::white);
        strip.setBars(&bars);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QImage picture = window.grabWindow();

        // White on black, so half brightness decides, and the soft pixels of rounded corners fall
        // to one side or the other.
        const auto lit = [&](int x, int y) { return qRed(picture.pixel(x, y)) > 127; };
        const auto litRows = [&](int x) {
            int rows = 0;
            // Counts over the whole picture, so anything drawn above or below the strip in this
            // column would be noticed.
            for (int y = 0; y < picture.height(); ++y)
                rows += lit(x, y) ? 1 : 0;
            return rows;
        };
        // The row, as tall as its tallest bar, is centred in the strip.
        const int tallest = int(bars.tallest());
        // The first row below the bars. With a highest of 18 and stubs of 2, the row starts 8 down
        // and ends at 5 + 8 + 2 = 15.
        const int bottom = kTop + qRound((EqBarsState::highest() - tallest) / 2) + tallest;
        for (int bar = 0; bar < 6; ++bar) {
            const int left = kLeft + 1 + 5 * bar;
            // Measured in the bar's middle column, away from the rounded corners.
            QCOMPARE(litRows(left + 1), int(bars.heights().at(bar)));
            QVERIFY(lit(left + 1, bottom - 1));
            QVERIFY(!lit(left + 1, bottom));
            // The columns just left and right of the bar must be dark. For the third bar, at 16 to
            // 18, these are 15 and 19.
            QCOMPARE(litRows(left - 1), 0);
            QCOMPARE(litRows(left + 3), 0);
        }
    }

private:
    // Owns the window and everything in it; the two pointers below only refer to them and must not
    // be deleted.
    QQmlApplicationEngine m_engine;
    QQuickWindow* m_window = nullptr;
    QQuickItem* m_bars = nullptr;
};

// Real windows need the GUI application that this sets up.
QTEST_MAIN(TestOrnamentViews)
#include "tst_ornamentviews.moc"
