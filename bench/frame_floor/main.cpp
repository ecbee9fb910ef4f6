// The least a frame costs here: a bare Qt Quick window on the software
// renderer, the player's size, fading one 7-pixel dot on a timer and drawing
// nothing else. ./benchmark measures it beside the player, so the player's
// shown figures can be read against what any animation at that pace costs.
//   frame_floor INTERVAL_MS SECONDS
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <cmath>

int main(int argc, char** argv)
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        qCritical("usage: frame_floor INTERVAL_MS SECONDS");
        return 2;
    }
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQuick
        Window {
            width: 1200; height: 760; visible: true; color: "#0b0b0b"
            property alias dot: dot
            Rectangle { id: dot; x: 200; y: 30; width: 7; height: 7; radius: 3.5; color: "#ff3b3b" }
        })",
                      {});
    std::unique_ptr<QObject> window(component.create());
    if (!window) {
        qCritical("%s", qPrintable(component.errorString()));
        return 1;
    }
    auto* dot = window->property("dot").value<QQuickItem*>();
    QTimer frames;
    frames.setTimerType(Qt::PreciseTimer);
    double phase = 0;
    QObject::connect(&frames, &QTimer::timeout, dot, [&] {
        phase += 0.1;
        dot->setOpacity(1.0 - 0.85 * std::abs(std::sin(phase)));
    });
    frames.start(args.at(1).toInt());
    QTimer::singleShot(args.at(2).toInt() * 1000, &app, &QCoreApplication::quit);
    return app.exec();
}
