// The window as a real X server shows it: each region on its own surface.
#include "views/ScreenFixture.h"

#include <QGuiApplication>
#include <QTest>

#include <climits>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Run under xvfb-run, which provides the display; without one the test skips.
bool haveX = false;

const QColor kAccent(0xC2, 0xFF, 0x4D);
const QColor kRule(0x1C, 0x1C, 0x1C);
const QColor kSidebar(0x0B, 0x0B, 0x0B);
const QColor kMain(0x0D, 0x0D, 0x0D);
const QColor kPlayerBar(0x05, 0x05, 0x05);

// A colour at some opacity over a ground, as the window blends it.
QColor over(const QColor& top, double alpha, const QColor& ground)
{
    const auto mix = [alpha](int a, int b) {
        return int(std::lround(a * alpha + b * (1 - alpha)));
    };
    return QColor(mix(top.red(), ground.red()), mix(top.green(), ground.green()),
                  mix(top.blue(), ground.blue()));
}

bool near(const QColor& a, const QColor& b, int tolerance = 2)
{
    return std::abs(a.red() - b.red()) <= tolerance &&
           std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

QString describe(const QColor& colour)
{
    return colour.name();
}

// The pixel closest to the colour within the item's rectangle.
QColor closestIn(const QImage& shot, QQuickItem* item, const QColor& wanted)
{
    const QRect area = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()))
                           .toAlignedRect()
                           .intersected(shot.rect());
    QColor best;
    int bestDistance = INT_MAX;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            const int distance = std::abs(c.red() - wanted.red()) +
                                 std::abs(c.green() - wanted.green()) +
                                 std::abs(c.blue() - wanted.blue());
            if (distance < bestDistance) {
                bestDistance = distance;
                best = c;
            }
        }
    }
    return best;
}

QQuickItem* textIn(QQuickItem* root, const QString& text)
{
    QList<QQuickItem*> todo{root};
    while (!todo.isEmpty()) {
        QQuickItem* item = todo.takeFirst();
        if (item->inherits("QQuickText") && item->property("text").toString() == text)
            return item;
        todo.append(item->childItems());
    }
    return nullptr;
}

QPoint at(QQuickItem* item, QPointF point)
{
    return item->mapToScene(point).toPoint();
}

} // namespace

class TestScreenshot : public QObject
{
    Q_OBJECT

private slots:
    void regionsShowTheirSurfaces_data()
    {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QRgb>("colour");
        // The window is 1200 × 760; the player bar holds the bottom 84.
        QTest::newRow("top bar, above the search box") << QPoint(700, 5) << QRgb(0xFF0D0D0D);
        QTest::newRow("search box") << QPoint(700, 30) << QRgb(0xFF101010);
        QTest::newRow("sidebar") << QPoint(226, 650) << QRgb(0xFF0B0B0B);
        QTest::newRow("empty list") << QPoint(700, 400) << QRgb(0xFF0D0D0D);
        QTest::newRow("player bar") << QPoint(700, 757) << QRgb(0xFF050505);
        QTest::newRow("play button") << QPoint(600 - 18, 718) << QRgb(0xFFC2FF4D);
    }

    void regionsShowTheirSurfaces()
    {
        QFETCH(QPoint, at);
        QFETCH(QRgb, colour);
        if (!haveX)
            QSKIP("no X display: run through xvfb-run");
        ScreenFixture f;
        QVERIFY(f.window);
        QCOMPARE(f.window->color(), QColor(0xFF090909));
        // An empty list leaves the main area's surface bare.
        f.state->setView(AppView::Liked);
        QTRY_VERIFY(f.find(QStringLiteral("nothingHere")));
        const QImage shot = f.window->grabWindow();
        QCOMPARE(shot.size() / shot.devicePixelRatio(), QSize(1200, 760));
        QCOMPARE(QColor(shot.pixel(at)).name(QColor::HexArgb),
                 QColor(colour).name(QColor::HexArgb));
    }

    // What lights up while a song plays, as the renderer really draws it.
    void playingLooks()
    {
        if (!haveX)
            QSKIP("no X display: run through xvfb-run");
        ScreenFixture f;
        QVERIFY(f.window);
        f.state->loadTrack(1, true);
        f.engine->reportPlaying(true);
        f.state->toggleShuffle();
        f.state->setShowQueue(true);
        QQuickItem* current = f.row(1);
        QQuickItem* other = f.row(2);
        QQuickItem* home = f.find(QStringLiteral("navHome"));
        QQuickItem* search = f.find(QStringLiteral("navSearch"));
        QQuickItem* eqBox = f.find(QStringLiteral("eqBox"));
        QQuickItem* play = f.find(QStringLiteral("playButton"));
        QVERIFY(current && other && home && search && eqBox && play);
        QImage shot;
        const auto pixel = [&shot](QPoint p) { return shot.pixelColor(p); };
        // The colour changes are animated: the shot is taken once the glow
        // is lit and every change has reached its end.
        const QPoint glowAt = at(play, {-6, play->height() / 2});
        QTRY_VERIFY_WITH_TIMEOUT(
            (shot = f.window->grabWindow(), pixel(glowAt).green() > kPlayerBar.green() + 20), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(f.transitionsDone(), 5000);
        shot = f.window->grabWindow();

        // The active navigation button: a tint over the sidebar and a bar in
        // accent at its left edge; the others neither.
        const QPointF blank(home->width() - 10, home->height() / 2);
        QVERIFY2(near(pixel(at(home, blank)), over(kAccent, 0.06, kSidebar)),
                 qPrintable(describe(pixel(at(home, blank)))));
        QVERIFY(near(pixel(at(home, {0, home->height() / 2})), kAccent));
        QVERIFY(near(pixel(at(home, {1, home->height() / 2})), kAccent));
        QVERIFY(near(pixel(at(search, blank)), kSidebar));
        QVERIFY(near(pixel(at(search, {0, search->height() / 2})), kSidebar));

        // The current row: tinted, its title in accent; the next row neither.
        const QPointF rowBlank(current->width() * 0.6, current->height() / 2);
        QVERIFY2(near(pixel(at(current, rowBlank)), over(kAccent, 0.04, kMain)),
                 qPrintable(describe(pixel(at(current, rowBlank)))));
        QVERIFY(near(pixel(at(other, rowBlank)), kMain));
        QQuickItem* title = textIn(current, QStringLiteral("Second Song"));
        QQuickItem* otherTitle = textIn(other, QStringLiteral("Third Song"));
        QVERIFY(title && otherTitle);
        QVERIFY2(near(closestIn(shot, title, kAccent), kAccent, 8),
                 qPrintable(describe(closestIn(shot, title, kAccent))));
        QVERIFY(!near(closestIn(shot, otherTitle, kAccent), kAccent, 40));

        // The equaliser's frame, 1.5 wide in accent: the outer pixel whole.
        for (QPointF edge : {QPointF(0, 21), QPointF(41, 21), QPointF(21, 0), QPointF(21, 41)})
            QVERIFY2(near(pixel(at(eqBox, edge)), kAccent, 3),
                     qPrintable(describe(pixel(at(eqBox, edge)))));

        // The glow: accent fading out around the button.
        const QColor glow = pixel(glowAt);
        QVERIFY2(glow.green() > glow.red() && glow.green() > glow.blue(),
                 qPrintable(describe(glow)));
        QVERIFY(near(pixel(at(play, {-40, play->height() / 2})), kPlayerBar));

        // The lit queue button is as bright as the lit shuffle button.
        const QColor queue = closestIn(shot, f.find(QStringLiteral("queueButton")), kAccent);
        const QColor shuffle = closestIn(shot, f.find(QStringLiteral("shuffleButton")), kAccent);
        QVERIFY2(near(queue, shuffle, 4),
                 qPrintable(describe(queue) + u" against "_s + describe(shuffle)));

        // A bass bar's hairline border shows on all four sides alike; on an
        // unlit bar it all but vanishes into the fill.
        f.state->pickBassBar(5);
        QQuickItem* bars = f.find(QStringLiteral("bassBars"));
        QVERIFY(bars);
        QCOMPARE(f.state->bass(), 5);
        QTRY_VERIFY_WITH_TIMEOUT(f.transitionsDone(), 5000);
        shot = f.window->grabWindow();
        for (int bar : {3, 8}) {
            // Each bar is 5 × 14 at 1 inside its 7-wide slot.
            const QPointF origin((bar - 1) * 7 + 1, (bars->height() - 14) / 2);
            const auto edge = [&](double x, double y) {
                return pixel(at(bars, origin + QPointF(x, y)));
            };
            const QColor left = edge(0, 7), right = edge(4, 7), top = edge(2, 0),
                         bottom = edge(2, 13);
            const QColor inside = edge(2, 7);
            const QString sides = describe(left) + u' ' + describe(right) + u' ' + describe(top) +
                                  u' ' + describe(bottom);
            QVERIFY2(near(left, right, 1) && near(left, top, 1) && near(left, bottom, 1),
                     qPrintable(sides));
            if (bar <= 5)
                QVERIFY2(!near(left, inside, 1),
                         qPrintable(describe(left) + u" inside "_s + describe(inside)));
        }

        // Paused: the frame in rule, 1 wide, and no glow.
        f.engine->reportPlaying(false);
        QTRY_VERIFY_WITH_TIMEOUT((shot = f.window->grabWindow(), near(pixel(glowAt), kPlayerBar)),
                                 5000);
        QVERIFY(near(pixel(at(eqBox, {0, 21})), kRule));
        QVERIFY(!near(pixel(at(eqBox, {1, 21})), kRule));
    }
};

int main(int argc, char** argv)
{
    return execOnX<TestScreenshot>(argc, argv, haveX);
}

#include "tst_screenshot.moc"
