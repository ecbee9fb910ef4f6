/*
 * Translates between the player's values and those of MPRIS, without keeping any state.
 * MprisPlayer passes in the present index, position and duration and acts on the result. An empty
 * optional, or a step of kind Ignore, tells it to leave the player alone.
 */
#include "mpris/MprisMapping.h"

#include "catalogue/Song.h"
#include "settings/SettingRanges.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

struct Loop
{
    RepeatMode repeat;
    QLatin1StringView status;
};

// One table serves both directions, so the two lookups cannot disagree.
constexpr std::array<Loop, 3> kLoops = {{
    {RepeatMode::Off, QLatin1StringView("None")},
    {RepeatMode::All, QLatin1StringView("Playlist")},
    {RepeatMode::One, QLatin1StringView("Track")},
}};

} // namespace

namespace MprisMapping {

QString loopStatus(RepeatMode repeat)
{
    const auto it = std::find_if(kLoops.begin(), kLoops.end(),
                                 [&](const Loop& loop) { return loop.repeat == repeat; });
    // A mode missing from the table reads as "None".
    return QString(it == kLoops.end() ? kLoops[0].status : it->status);
}

std::optional<RepeatMode> repeatMode(const QString& loopStatus)
{
    const auto it = std::find_if(kLoops.begin(), kLoops.end(),
                                 [&](const Loop& loop) { return loop.status == loopStatus; });
    if (it == kLoops.end())
        return std::nullopt;
    return it->repeat;
}

// At position 50 of 200, an offset of 150 seeks to 200, 151 asks for the next song and -60 seeks
// to 0. The target has a meaning only for SeekTo.
SeekStep seekBy(qint64 position, qint64 duration, qint64 offset)
{
    // Without a known length there is nothing to seek in.
    if (duration <= 0)
        return {SeekStep::Ignore, 0};
    // Keeps duration - position and -position within range, which the comparisons below rely on.
    position = std::clamp<qint64>(position, 0, duration);
    // Compared before adding, so no offset a client sends can overflow.
    if (offset > duration - position)
        return {SeekStep::Next, 0};
    if (offset < -position)
        return {SeekStep::SeekTo, 0};
    return {SeekStep::SeekTo, position + offset};
}

std::optional<qint64> positionTarget(const QDBusObjectPath& trackId, int index, qint64 position,
                                     qint64 duration)
{
    // A stale track id means the client acted on a song that is gone.
    if (trackId != MprisMapping::trackId(index) || position < 0 || position > duration)
        return std::nullopt;
    return position;
}

std::optional<double> volume(double requested)
{
    // NaN compares false with every bound, so a clamp cannot be relied on to catch it.
    if (std::isnan(requested))
        return std::nullopt;
    return clampedVolume(requested);
}

QDBusObjectPath trackId(int index)
{
    return QDBusObjectPath(QStringLiteral("/org/tavro/fm/track/%1").arg(index));
}

QVariantMap metadata(int index, const Song& song, qint64 duration)
{
    QVariantMap map{
        {QStringLiteral("mpris:trackid"), QVariant::fromValue(trackId(index))},
        {QStringLiteral("xesam:title"), song.title()},
        {QStringLiteral("xesam:artist"), QStringList{song.artist()}},
        {QStringLiteral("xesam:url"), song.url()},
    };
    // The length is left out until it is known; MprisPlayer announces the metadata again when the
    // duration changes.
    if (duration > 0)
        map.insert(QStringLiteral("mpris:length"), QVariant::fromValue<qint64>(duration));
    return map;
}

} // namespace MprisMapping
