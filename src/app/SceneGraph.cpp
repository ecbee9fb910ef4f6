#include "app/SceneGraph.h"

#include "ornaments/FrameTicker.h"

#include <QDir>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <QSGRendererInterface>

bool isSoftwareRasteriser(const QString& glRenderer)
{
    if (glRenderer.trimmed().isEmpty())
        return true;
    // zink over lavapipe names llvmpipe too.
    for (const char* name : {"llvmpipe", "softpipe", "lavapipe", "software rasterizer", "swrast"}) {
        if (glRenderer.contains(QLatin1String(name), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

bool hasGpuDevice(const QString& devRoot)
{
    const QDir dri(devRoot + QStringLiteral("/dri"));
    if (!dri.entryList({QStringLiteral("card*"), QStringLiteral("renderD*")},
                       QDir::System | QDir::Files)
             .isEmpty())
        return true;
    return !QDir(devRoot)
                .entryList({QStringLiteral("nvidia[0-9]*")}, QDir::System | QDir::Files)
                .isEmpty();
}

QString probeGlRenderer()
{
    QOpenGLContext context;
    if (!context.create())
        return {};
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    if (!surface.isValid() || !context.makeCurrent(&surface))
        return {};
    const auto* renderer =
        reinterpret_cast<const char*>(context.functions()->glGetString(GL_RENDERER));
    const QString name = renderer ? QString::fromUtf8(renderer) : QString();
    context.doneCurrent();
    return name;
}

void chooseSceneGraph()
{
    // The ornaments animate for as long as the window is open. Where OpenGL
    // would be drawn on the CPU, it redraws the whole window on every frame;
    // the software renderer repaints only the changed rectangles, a fraction
    // of the cost, at a frame rate the ornaments keep low. Where a GPU draws,
    // the default renderer costs little per frame, scrolls in hardware and
    // lets the ornaments move on every frame the display shows. The glows
    // are textures drawn once, so nothing here needs shaders.
    // QT_QUICK_BACKEND still overrides.
    bool software = false;
    if (qEnvironmentVariableIsSet("QT_QUICK_BACKEND")) {
        const QString backend = qEnvironmentVariable("QT_QUICK_BACKEND");
        software =
            backend == QLatin1String("software") || backend == QLatin1String("softwarecontext");
    } else {
        // Asking OpenGL loads its driver into the program for good: with
        // Mesa's llvmpipe some 60 MB. Without a GPU the answer is known.
        software = !hasGpuDevice(QStringLiteral("/dev")) || isSoftwareRasteriser(probeGlRenderer());
        if (software)
            QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    }
    FrameTicker::setSource(software ? FrameTicker::Source::Pulse
                                    : FrameTicker::Source::DisplayFrames);
}
