#include "views/SceneGraph.h"

#include <QQuickWindow>
#include <QSGRendererInterface>

void chooseSceneGraph()
{
    // The ornaments animate for as long as the window is open. On machines
    // without a GPU, OpenGL means Mesa's llvmpipe redrawing the whole window
    // on every frame; the software renderer repaints only the changed
    // rectangles, a fraction of the cost. The glows are textures drawn once,
    // so nothing here needs shaders. QT_QUICK_BACKEND still overrides.
    if (qEnvironmentVariableIsSet("QT_QUICK_BACKEND"))
        return;
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}
