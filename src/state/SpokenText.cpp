/*
 * Joins fixed English words with a song's title and artist to name the repeat button, the heart
 * and the row.
 */
#include "state/SpokenText.h"

QString SpokenText::repeatName(RepeatMode mode)
{
    switch (mode) {
    case RepeatMode::All:
        return QStringLiteral("Repeat all");
    case RepeatMode::One:
        return QStringLiteral("Repeat one");
    case RepeatMode::Off:
        break;
    }
    return QStringLiteral("Repeat off");
}

QString SpokenText::likeName(const QString& title)
{
    return QStringLiteral("Like ") + title;
}

QString SpokenText::rowName(const QString& title, const QString& artist, bool liked)
{
    QString name = title + QStringLiteral(", ") + artist;
    // An unliked row adds nothing: title and artist alone mean not liked.
    if (liked)
        name += QStringLiteral(", liked");
    return name;
}
