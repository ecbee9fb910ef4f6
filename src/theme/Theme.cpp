#include "theme/Theme.h"

#include <QDirIterator>
#include <QFontDatabase>

QColor Theme::tint(const QColor& role, double opacity)
{
    QColor color = role;
    color.setAlphaF(float(opacity));
    return color;
}

void Theme::loadFonts()
{
    QDirIterator files(QStringLiteral(":/fonts"), {QStringLiteral("*.ttf")}, QDir::Files);
    while (files.hasNext())
        QFontDatabase::addApplicationFont(files.next());
}
