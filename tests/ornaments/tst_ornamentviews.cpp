// The ornaments in a real window: all four come up, and the bass bars are
// clicked as the player bar holds them. The equaliser's bars as drawn.
#include "FakeClock.h"

#include "ornaments/BarStrip.h"
#include "ornaments/EqBarsState.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(TavroPlugin)

namespace {

constexpr int kStripX = 10;
constexpr int kStripY = 10;

const char* const kScene = R"(
import QtQuick
import Tavro

Window {
    width: 500
    height: 60
    visible: true

    GlitchLogo {
        objectName: "logo"
        x: 100
    }
    RecDot {
        objectName: "dot"
        x: 300
    }
    EqBars {
        objectName: "eq"
        x: 400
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
}
)";

} // namespace

class TestOrnamentViews : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_engine.addImportPath(QStringLiteral("qrc:/"));
        m_engine.loadData(kScene);
        QCOMPARE(m_engine.rootObjects().size(), 1);
        m_window = qobject_cast<QQuickWindow*>(m_engine.rootObjects().constFirst());
        QVERIFY(m_window);
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        m_bars = m_window->findChild<QQuickItem*>(QStringLiteral("bars"));
        QVERIFY(m_bars);
        QCOMPARE(m_bars->width(), 70.0);
        QCOMPARE(m_bars->height(), 14.0);
    }

    void everyOrnamentIsShown_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("logo") << QStringLiteral("logo");
        QTest::newRow("dot") << QStringLiteral("dot");
        QTest::newRow("equaliser") << QStringLiteral("eq");
    }

    void everyOrnamentIsShown()
    {
        QFETCH(QString, name);
        const auto* item = m_window->findChild<QQuickItem*>(name);
        QVERIFY(item);
        QVERIFY(item->isVisible());
        QVERIFY(item->width() > 0);
        QVERIFY(item->height() > 0);
    }

    void clickReportsTheBarNumber_data()
    {
        QTest::addColumn<int>("bar");
        QTest::addColumn<int>("offset");
        // Each bar takes 7 across: a 1-wide space, the 5-wide bar, a space.
        for (int bar = 1; bar <= 10; ++bar) {
            QTest::addRow("bar %d, left space", bar) << bar << 0;
            QTest::addRow("bar %d, middle", bar) << bar << 3;
            QTest::addRow("bar %d, right space", bar) << bar << 6;
        }
    }

    void clickReportsTheBarNumber()
    {
        QFETCH(int, bar);
        QFETCH(int, offset);
        QSignalSpy reports(m_bars, SIGNAL(changed(int)));
        const QPoint at(kStripX + 7 * (bar - 1) + offset, kStripY + 7);
        QTest::mouseClick(m_window, Qt::LeftButton, {}, at);
        QCOMPARE(reports.count(), 1);
        QCOMPARE(reports.constFirst().constFirst().toInt(), bar);
        QCOMPARE(m_bars->property("heard").toInt(), bar);
        // The bars only report; the level is the holder's to change.
        QCOMPARE(m_bars->property("level").toInt(), 4);
    }

    void outsideTheStripReportsNothing()
    {
        QSignalSpy reports(m_bars, SIGNAL(changed(int)));
        QTest::mouseClick(m_window, Qt::LeftButton, {}, QPoint(kStripX - 1, kStripY + 7));
        QTest::mouseClick(m_window, Qt::LeftButton, {}, QPoint(kStripX + 70, kStripY + 7));
        QCOMPARE(reports.count(), 0);
    }

    void barStripStandsTheBarsOnTheRowsBottom_data()
    {
        QTest::addColumn<int>("elapsedMs");
        QTest::newRow("stubs, not played") << 0;
        QTest::newRow("all rising") << 190;
        QTest::newRow("bar 2 at the top") << 380;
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
        BarStrip strip(window.contentItem());
        strip.setPosition(QPointF(kLeft, kTop));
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

        const auto lit = [&](int x, int y) { return qRed(picture.pixel(x, y)) > 127; };
        const auto litRows = [&](int x) {
            int rows = 0;
            for (int y = 0; y < picture.height(); ++y)
                rows += lit(x, y) ? 1 : 0;
            return rows;
        };
        // The row, as tall as its tallest bar, is centred in the strip.
        const int tallest = int(bars.tallest());
        const int bottom = kTop + qRound((EqBarsState::highest() - tallest) / 2) + tallest;
        for (int bar = 0; bar < 6; ++bar) {
            const int left = kLeft + 1 + 5 * bar;
            QCOMPARE(litRows(left + 1), int(bars.heights().at(bar)));
            QVERIFY(lit(left + 1, bottom - 1));
            QVERIFY(!lit(left + 1, bottom));
            QCOMPARE(litRows(left - 1), 0);
            QCOMPARE(litRows(left + 3), 0);
        }
    }

private:
    QQmlApplicationEngine m_engine;
    QQuickWindow* m_window = nullptr;
    QQuickItem* m_bars = nullptr;
};

QTEST_MAIN(TestOrnamentViews)
#include "tst_ornamentviews.moc"
