#include "theme/Theme.h"

#include <QDirIterator>
#include <QFont>
#include <QFontDatabase>
#include <QQuickStyle>
#include <QResource>

QColor Theme::tint(const QColor& role, double opacity)
{
    QColor color = role;
    color.setAlphaF(float(opacity));
    return color;
}

QFont Theme::textStyle(const QString& face, int pixelSize, QFont::Weight weight,
                       double letterSpacing)
{
    QFont font;
    font.setFamily(face);
    font.setPixelSize(pixelSize);
    if (weight != QFont::Normal)
        font.setWeight(weight);
    if (letterSpacing != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    return font;
}

void Theme::install()
{
    // The faces are stored uncompressed so that each is read where it lies in
    // the program's image: FreeType then touches only the tables it uses,
    // where registering by file name copies every file whole to the heap
    // (over 3 MB for the glyph face alone).
    QDirIterator files(QStringLiteral(":/fonts"), {QStringLiteral("*.ttf")}, QDir::Files);
    while (files.hasNext()) {
        const QResource face(files.next());
        QFontDatabase::addApplicationFontFromData(
            face.compressionAlgorithm() == QResource::NoCompression
                ? QByteArray::fromRawData(reinterpret_cast<const char*>(face.data()),
                                          qsizetype(face.size()))
                : face.uncompressedData());
    }

    // A symbol missing from a face is looked up in its substitutes before the
    // system's fonts, so "◈" or "⌕" asked in the pixel face come from the
    // bundled glyph face on every machine rather than from whatever is there.
    const Theme theme;
    for (const QString& face : {theme.m_pixelFace, theme.m_bodyFace, theme.m_displayFace})
        QFont::insertSubstitution(face, theme.m_glyphFace);

    // The controls draw their own looks; a fixed style keeps them the same
    // whatever the desktop asks for.
    QQuickStyle::setStyle(QStringLiteral("Basic"));
}
