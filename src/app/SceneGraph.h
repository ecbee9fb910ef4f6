#pragma once

#include <QString>

// Whether OpenGL with this GL_RENDERER string would draw on the CPU: Mesa's
// llvmpipe, softpipe or the old software rasteriser, or no OpenGL at all
// (an empty string).
bool isSoftwareRasteriser(const QString& glRenderer);

// Whether devRoot (/dev) holds a GPU's device node (a DRM card or render
// node, or NVIDIA's own). Without one OpenGL can only draw on the CPU.
bool hasGpuDevice(const QString& devRoot);

// GL_RENDERER of a small offscreen context; empty where there is no OpenGL.
QString probeGlRenderer();

// Picks the Quick scene graph, and with it how the ornaments are driven,
// before the first window exists.
void chooseSceneGraph();
