#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>

// A shape blurred into a soft glow, drawn once per look and kept: the screen
// pulses a glow by its opacity alone, never by blurring again. The blur radius
// is read as a box shadow's: a gaussian of sigma 0.57735 × radius + 0.5.
class GlowRenderer
{
public:
    // Transparent margin around the shape that the blur spreads into, in
    // logical pixels.
    static int padding(double blurRadius);
    // Size of the glow in logical pixels.
    static QSizeF size(const QString& text, const QFont& font, double blurRadius);
    // The glow at the device pixel ratio, with the text's baseline at
    // padding + ascent from the top and its start at padding from the left.
    static QImage render(const QString& text, const QFont& font, const QColor& color,
                         double blurRadius, qreal devicePixelRatio);
    // The glow of a disc of that diameter, centred, padding on every side; the
    // colour's alpha scales the whole glow.
    static QImage renderDisc(double diameter, const QColor& color, double blurRadius,
                             qreal devicePixelRatio);
};
