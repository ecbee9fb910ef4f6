#pragma once

#include "state/RepeatMode.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// What a screen reader says for the controls whose look is a glyph or a
// state: the words stand in for what a sighted listener reads off the
// colour and the glyph.
class SpokenText : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // "Repeat off", "Repeat all" or "Repeat one": the lit glyph alone cannot
    // tell all from one by ear.
    static QString repeatName(RepeatMode mode);
    // The heart of a song, a check box whose checked state says whether the
    // song is liked: named after the song it likes.
    static QString likeName(const QString& title);
    // A song's row: title and artist, and whether it is liked, so that a
    // like toggled from the row is heard on it.
    static QString rowName(const QString& title, const QString& artist, bool liked);

    Q_INVOKABLE QString likeNameOf(const QString& title) const { return likeName(title); }
    Q_INVOKABLE QString rowNameOf(const QString& title, const QString& artist, bool liked) const
    {
        return rowName(title, artist, liked);
    }
};
