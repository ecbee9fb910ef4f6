// The recording dot as drawn at the scale factor the run is given
// (QT_SCALE_FACTOR): a circle, as wide as high and the same mirrored across
// either axis, wherever in the window its row sits.
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

Q_IMPORT_QML_PLUGIN(TavroPlugin)

namespace {

// Dots at whole logical pixels and between them, as layouts place them.
const char* const kScene = R"(
import QtQuick
import Tavro

Window {
    width: 200
    height: 60
    visible: true
    color: "black"

    RecDot { objectName: "dot0"; x: 10; y: 10 }
    RecDot { objectName: "dot1"; x: 61; y: 21 }
    RecDot { objectName: "dot2"; x: 110.5; y: 12.25 }
}
)";

// How strongly each device pixel shows the dot's colour, from its red.
double coverage(const QImage& shot, int x, int y)
{
    if (x < 0 || y < 0 || x >= shot.width() || y >= shot.height())
        return 0;
    return qRed(shot.pixel(x, y)) / 255.0;
}

} // namespace

class TestRecDotScale : public QObject
{
    Q_OBJECT

private slots:
    void dotIsRound_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("whole pixels") << u"dot0"_s;
        QTest::newRow("odd pixels") << u"dot1"_s;
        QTest::newRow("between pixels") << u"dot2"_s;
    }

    void dotIsRound()
    {
        QFETCH(QString, name);
        QQmlApplicationEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        engine.loadData(kScene);
        auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().value(0));
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QQuickItem* row = window->findChild<QQuickItem*>(name);
        QVERIFY(row);
        // The dot comes first in its row, before the word, inside its slot.
        QQuickItem* dot = row->childItems().value(0);
        dot = dot ? dot->childItems().value(0) : nullptr;
        QVERIFY(dot && dot->width() > 0);

        const QImage shot = window->grabWindow();
        const double dpr = window->effectiveDevicePixelRatio();
        QCOMPARE(shot.width(), qRound(window->width() * dpr));
        const QRectF area = dot->mapRectToScene(QRectF(0, 0, dot->width(), dot->height()));
        const QRect around(
            int(std::floor(area.left() * dpr)) - 2, int(std::floor(area.top() * dpr)) - 2,
            int(std::ceil(area.width() * dpr)) + 5, int(std::ceil(area.height() * dpr)) + 5);
        // The dot fades in and out: measured against its own strongest pixel.
        double strongest = 0;
        for (int y = around.top(); y <= around.bottom(); ++y) {
            for (int x = around.left(); x <= around.right(); ++x)
                strongest = std::max(strongest, coverage(shot, x, y));
        }
        QVERIFY(strongest > 0.1);
        // The box of the pixels it covers noticeably.
        QRect box;
        for (int y = around.top(); y <= around.bottom(); ++y) {
            for (int x = around.left(); x <= around.right(); ++x) {
                if (coverage(shot, x, y) > 0.1 * strongest)
                    box |= QRect(x, y, 1, 1);
            }
        }
        const QString where =
            u"at scale %1, %2 in "_s.arg(dpr).arg(name) +
            u"%1,%2 %3x%4"_s.arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height());
        QVERIFY2(box.width() >= qRound(7 * dpr) - 2, qPrintable(where));
        QVERIFY2(box.width() == box.height(), qPrintable(where));
        // Mirrored left to right and top to bottom, each pixel as strong.
        double worst = 0;
        for (int y = box.top(); y <= box.bottom(); ++y) {
            for (int x = box.left(); x <= box.right(); ++x) {
                const double here = coverage(shot, x, y);
                const int mx = box.left() + box.right() - x;
                const int my = box.top() + box.bottom() - y;
                worst = std::max({worst, std::abs(here - coverage(shot, mx, y)),
                                  std::abs(here - coverage(shot, x, my)),
                                  std::abs(here - coverage(shot, y - box.top() + box.left(),
                                                           x - box.left() + box.top()))});
            }
        }
        QVERIFY2(worst < 0.08 * strongest,
                 qPrintable(where + u": pixels differ by up to %1"_s.arg(worst)));
    }
};

QTEST_MAIN(TestRecDotScale)
#include "tst_recdotscale.moc"
