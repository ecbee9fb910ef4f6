#pragma once

#include "settings/SettingRanges.h"

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// How each of the ten bass bars looks at a level. The bars keep no state:
// every rebuild asks again with the holder's level.
//
// A bar is a translucent fill under a translucent hairline border. On the
// opaque surface the bars stand on, both come to opaque colours, blended here
// as the raster engine blends them on screen: each bar is then drawn as one
// opaque rectangle with its border, half the scene-graph nodes of a fill and
// a border laid over it, and hides what lies under it from the renderer.
class BassBarsLook : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    Q_PROPERTY(int barCount READ barCount CONSTANT)
    Q_PROPERTY(int transitionMs READ transitionMs CONSTANT)

public:
    using QObject::QObject;

    // One bar for each level above 0.
    static int barCount() { return kBassLevelMax; }
    static int transitionMs() { return 80; }

    // Bars are numbered 1 to 10 from the left.
    Q_INVOKABLE static bool isLit(int bar, int level);
    Q_INVOKABLE static double litFillOpacity(int bar);
    Q_INVOKABLE static QColor fill(int bar, int level);
    Q_INVOKABLE static QColor border(int bar, int level);
    // The fill, and the border at that share of its strength, as they show
    // over the opaque backdrop.
    Q_INVOKABLE static QColor shownFill(int bar, int level, const QColor& backdrop);
    Q_INVOKABLE static QColor shownBorder(int bar, int level, const QColor& backdrop,
                                          double strength);
    // The bar a press x pixels into the strip picks, each bar taking its
    // slot with the side spaces; a press past either end picks the end bar.
    Q_INVOKABLE static int barAt(double x, int slotWidth);
};
