// Which renderer draws the window, and what drives the ornaments with it.
#include "app/SceneGraph.h"
#include "ornaments/FrameTicker.h"
#include "views/ScreenFixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSGRendererInterface>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Run under xvfb-run, which provides the display and Mesa's OpenGL; without
// one the window tests skip.
bool haveX = false;

} // namespace

class TestSceneGraph : public QObject
{
    Q_OBJECT

private slots:
    void classifiesRenderers_data()
    {
        QTest::addColumn<QString>("renderer");
        QTest::addColumn<bool>("software");
        QTest::newRow("no OpenGL") << QString() << true;
        QTest::newRow("blank") << u"  "_s << true;
        QTest::newRow("llvmpipe") << u"llvmpipe (LLVM 15.0.6, 256 bits)"_s << true;
        QTest::newRow("softpipe") << u"softpipe"_s << true;
        QTest::newRow("old swrast") << u"Software Rasterizer"_s << true;
        QTest::newRow("zink on lavapipe")
            << u"zink Vulkan 1.3(llvmpipe (LLVM 15.0.6, 256 bits) (MESA_LLVMPIPE))"_s << true;
        QTest::newRow("Intel") << u"Mesa Intel(R) UHD Graphics 620 (KBL GT2)"_s << false;
        QTest::newRow("AMD")
            << u"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)"_s << false;
        QTest::newRow("NVIDIA") << u"NVIDIA GeForce GTX 1660/PCIe/SSE2"_s << false;
        QTest::newRow("nouveau") << u"NV136"_s << false;
        QTest::newRow("virtual GPU") << u"virgl (Intel(R) UHD Graphics 630)"_s << false;
        QTest::newRow("Raspberry Pi") << u"V3D 4.2"_s << false;
    }

    void classifiesRenderers()
    {
        QFETCH(QString, renderer);
        QFETCH(bool, software);
        QCOMPARE(isSoftwareRasteriser(renderer), software);
    }

    void findsGpuDevices_data()
    {
        QTest::addColumn<QStringList>("nodes");
        QTest::addColumn<bool>("gpu");
        QTest::newRow("none") << QStringList() << false;
        QTest::newRow("empty dri folder") << QStringList{u"dri/"_s} << false;
        QTest::newRow("render node") << QStringList{u"dri/renderD128"_s} << true;
        QTest::newRow("card only") << QStringList{u"dri/card0"_s} << true;
        QTest::newRow("NVIDIA's own") << QStringList{u"nvidia0"_s, u"nvidiactl"_s} << true;
        QTest::newRow("NVIDIA control alone") << QStringList{u"nvidiactl"_s} << false;
        QTest::newRow("by-path links only") << QStringList{u"dri/by-path/"_s} << false;
    }

    void findsGpuDevices()
    {
        QFETCH(QStringList, nodes);
        QFETCH(bool, gpu);
        QTemporaryDir dev;
        QVERIFY(dev.isValid());
        for (const QString& node : nodes) {
            const QString path = dev.filePath(node);
            if (node.endsWith(u'/')) {
                QVERIFY(QDir().mkpath(path));
                continue;
            }
            QVERIFY(QDir().mkpath(QFileInfo(path).path()));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QCOMPARE(hasGpuDevice(dev.path()), gpu);
    }

    // The choice follows what this machine's OpenGL would be.
    void choosesByTheProbedRenderer()
    {
        QElapsedTimer took;
        took.start();
        const QString renderer = probeGlRenderer();
        qInfo("OpenGL renderer \"%s\", probed in %lld ms", qPrintable(renderer), took.elapsed());
        chooseSceneGraph();
        const bool software =
            !hasGpuDevice(QStringLiteral("/dev")) || isSoftwareRasteriser(renderer);
        QCOMPARE(FrameTicker::source(),
                 software ? FrameTicker::Source::Pulse : FrameTicker::Source::DisplayFrames);
        QCOMPARE(QQuickWindow::sceneGraphBackend() == u"software"_s, software);
    }

    // The override names the backend: the software one keeps the pulse.
    void overrideDecides()
    {
        qputenv("QT_QUICK_BACKEND", "software");
        chooseSceneGraph();
        QCOMPARE(FrameTicker::source(), FrameTicker::Source::Pulse);
        qputenv("QT_QUICK_BACKEND", "rhi");
        chooseSceneGraph();
        QCOMPARE(FrameTicker::source(), FrameTicker::Source::DisplayFrames);
        qunsetenv("QT_QUICK_BACKEND");
    }

    // The hardware path, forced onto Mesa's OpenGL: the ornaments move with
    // the frames the window shows, one step per frame.
    void displayFramesDriveTheOrnaments()
    {
        if (!haveX)
            QSKIP("no X display: run through xvfb-run");
        qputenv("QT_QUICK_BACKEND", "rhi");
        chooseSceneGraph();
        // Undo what the probe chose on this machine.
        QQuickWindow::setSceneGraphBackend(u"rhi"_s);
        QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
        ScreenFixture screen;
        QVERIFY(screen.window);
        QCOMPARE(screen.window->rendererInterface()->graphicsApi(), QSGRendererInterface::OpenGL);

        screen.state->loadTrack(0, true);
        screen.engine->reportPlaying(true);
        int frames = 0;
        connect(screen.window, &QQuickWindow::frameSwapped, this, [&frames] { ++frames; });
        int ticks = 0;
        FrameTicker counter([&ticks] { ++ticks; });
        counter.start();
        // Frames keep coming while the ornaments run, with nothing else changing.
        QTRY_VERIFY_WITH_TIMEOUT(frames >= 20 && ticks >= 20, 20000);
        counter.stop();
        qunsetenv("QT_QUICK_BACKEND");
    }
};

int main(int argc, char** argv)
{
    return execOnX<TestSceneGraph>(argc, argv, haveX);
}

#include "tst_scenegraph.moc"
