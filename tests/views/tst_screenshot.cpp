// The window as a real X server shows it: each region on its own surface.
#include "views/ScreenFixture.h"

#include <QGuiApplication>
#include <QTest>

namespace {

// Run under xvfb-run, which provides the display; without one the test skips.
bool haveX = false;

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
};

int main(int argc, char** argv)
{
    haveX = !qEnvironmentVariableIsEmpty("DISPLAY");
    qputenv("QT_QPA_PLATFORM", haveX ? "xcb" : "offscreen");
    QGuiApplication app(argc, argv);
    TestScreenshot test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_screenshot.moc"
