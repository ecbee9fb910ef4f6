#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>

// A line of text blurred into a soft glow, drawn once per look and kept: the
// ornaments pulse a glow by its opacity alone, never by blurring again.
class GlowRenderer
{
public:
    // Transparent margin around the text that the blur spreads into, in
    // logical pixels.
    static int padding(double blurRadius);
    // Size of the glow in logical pixels.
    static QSizeF size(const QString& text, const QFont& font, double blurRadius);
    // The glow at the device pixel ratio, with the text's baseline at
    // padding + ascent from the top and its start at padding from the left.
    static QImage render(const QString& text, const QFont& font, const QColor& color,
                         double blurRadius, qreal devicePixelRatio);
};
