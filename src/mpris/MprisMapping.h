#pragma once

#include "state/RepeatMode.h"

#include <QDBusObjectPath>
#include <QString>
#include <QVariantMap>

#include <optional>

class Song;

// How the player's own notions read and are changed from the desktop's media
// controls (MPRIS). Pure functions, so every rule is checked without a bus.
namespace MprisMapping {

// Off, All, One <-> "None", "Playlist", "Track".
QString loopStatus(RepeatMode repeat);
// The mode a loop status names; nullopt for a status that names none.
std::optional<RepeatMode> repeatMode(const QString& loopStatus);

// What a relative seek asks for: past the end it means the next song.
struct SeekStep
{
    enum Kind
    {
        Ignore,
        SeekTo,
        Next,
    };
    Kind kind;
    qint64 target;
};
SeekStep seekBy(qint64 position, qint64 duration, qint64 offset);
// An absolute position for the song named by trackId; nullopt when it names
// another song or lies outside the song.
std::optional<qint64> positionTarget(const QDBusObjectPath& trackId, int index, qint64 position,
                                     qint64 duration);

// A requested volume, clamped to 0..1; nullopt for a value that is no number.
std::optional<double> volume(double requested);

QDBusObjectPath trackId(int index);
QVariantMap metadata(int index, const Song& song, qint64 duration);

} // namespace MprisMapping
