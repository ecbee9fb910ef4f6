// Shows the four ornaments animating in one window and reports what that
// costs the process: CPU time over a span, and resident memory.
//
//   xvfb-run -a ornaments_idle [seconds=60] [software|opengl|chosen] [grab.png]
//
// With a file name, a picture of the window at the end is saved there too.
#include "ornaments/FrameTicker.h"
#include "theme/Theme.h"
#include "app/SceneGraph.h"

#include <QFile>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTimer>
#include <QtQml/QQmlExtensionPlugin>

#include <unistd.h>

#include <cstdio>

Q_IMPORT_QML_PLUGIN(TavroPlugin)

namespace {

// utime + stime of every thread of this process, in seconds.
double cpuSeconds()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return 0.0;
    const QByteArray line = stat.readAll();
    // Fields after the command name, which is in parentheses and may hold spaces.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    const double ticks = fields.at(11).toDouble() + fields.at(12).toDouble();
    return ticks / double(sysconf(_SC_CLK_TCK));
}

QByteArray statusField(const char* name)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return {};
    const QByteArray key = QByteArray(name) + ':';
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(key.size()).simplified();
    }
    return {};
}

const char* const kScene = R"(
import QtQuick
import Tavro

Window {
    width: 1200
    height: 760
    visible: true
    color: Theme.base

    Rectangle {
        width: 240
        height: parent.height
        color: Theme.sidebarSurface

        GlitchLogo {
            x: 20
            y: 24
        }
        RecDot {
            x: 210
            y: 36
        }
    }
    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 84
        color: Theme.playerBarSurface

        Rectangle {
            x: 20
            y: 30
            width: 42
            height: 42
            color: Theme.well
            border.color: Theme.accent
            border.width: 1.5

            EqBars {
                anchors.centerIn: parent
                playing: true
                large: true
            }
        }
        BassBars {
            id: bass

            x: 1000
            y: 44
            level: 6
            onChanged: bar => bass.level = bar
        }
    }
}
)";

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int seconds = args.size() > 1 ? args.at(1).toInt() : 60;
    const QString backend = args.size() > 2 ? args.at(2) : QStringLiteral("chosen");
    // Each renderer with the frames the program would drive it by.
    if (backend == QLatin1StringView("software")) {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        FrameTicker::setSource(FrameTicker::Source::Pulse);
    } else if (backend == QLatin1StringView("opengl")) {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
        FrameTicker::setSource(FrameTicker::Source::DisplayFrames);
    } else
        chooseSceneGraph();
    Theme::install();

    QQmlApplicationEngine engine;
    // The module's qmldir, which names its QML types, lies at :/Tavro.
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.loadData(kScene);
    if (engine.rootObjects().isEmpty())
        return 1;

    // Start-up (fonts, QML compilation, the glows' one blur) is not idle cost.
    constexpr int kSettleMs = 3000;
    double startCpu = 0.0;
    QTimer::singleShot(kSettleMs, [&] { startCpu = cpuSeconds(); });
    QTimer::singleShot(kSettleMs + seconds * 1000, [&] {
        const double used = cpuSeconds() - startCpu;
        auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().constFirst());
        std::printf("backend %s (scene graph: %s, ornaments on %s)\n", qPrintable(backend),
                    window->rendererInterface()->graphicsApi() == QSGRendererInterface::Software
                        ? "software"
                        : "rhi",
                    FrameTicker::source() == FrameTicker::Source::Pulse ? "the pulse"
                                                                        : "display frames");
        std::printf("cpu %.2f s over %d s = %.1f %% of one core\n", used, seconds,
                    100.0 * used / seconds);
        std::printf("VmRSS %s, VmHWM %s\n", statusField("VmRSS").constData(),
                    statusField("VmHWM").constData());
        if (args.size() > 3)
            window->grabWindow().save(args.at(3));
        QGuiApplication::quit();
    });
    return QGuiApplication::exec();
}
