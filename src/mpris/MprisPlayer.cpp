/*
 * Puts the player state on D-Bus: calls and property writes go in through MprisMapping or straight
 * to the state, and changes come back as signals. A write announces nothing itself; the state's
 * own change signal does, so changes made on screen and over the bus are told alike. changed
 * gathers property names and announceChanges sends them together. Position is not among them:
 * clients are told of jumps through Seeked, which checkForSeek emits by comparing the position
 * with the clock.
 */
#include "mpris/MprisPlayer.h"

#include "mpris/MprisMapping.h"
#include "state/PlayerScreenState.h"

#include <QDBusMessage>
#include <QMetaProperty>
#include <QTimer>

MprisPlayer::MprisPlayer(QObject* host, PlayerScreenState& state, const QDBusConnection& bus,
                         const QString& path)
    : QDBusAbstractAdaptor(host), m_state(state), m_bus(bus), m_path(path)
{
    // The clock must run before the first rebase, as the elapsed time of an unstarted timer is
    // undefined.
    m_clock.start();
    rebaseSeeks();
    connect(&state, &PlayerScreenState::playingChanged, this, [this] {
        // Play and pause change how the position should move with time, so the comparison starts
        // afresh from here.
        rebaseSeeks();
        changed("PlaybackStatus");
    });
    connect(&state, &PlayerScreenState::repeatChanged, this, [this] { changed("LoopStatus"); });
    connect(&state, &PlayerScreenState::shuffleChanged, this, [this] { changed("Shuffle"); });
    connect(&state, &PlayerScreenState::volumeChanged, this, [this] { changed("Volume"); });
    connect(&state, &PlayerScreenState::indexChanged, this, [this] {
        // A new song starting at zero is no seek.
        rebaseSeeks();
        changed("Metadata");
    });
    connect(&state, &PlayerScreenState::durationChanged, this, [this] { changed("Metadata"); });
    connect(&state, &PlayerScreenState::positionChanged, this, &MprisPlayer::checkForSeek);
    // The slider shows its target from the release on, before the engine has
    // moved: the jump is told then.
    connect(&state, &PlayerScreenState::draggingChanged, this, &MprisPlayer::checkForSeek);
}

QString MprisPlayer::playbackStatus() const
{
    return m_state.playing() ? QStringLiteral("Playing") : QStringLiteral("Paused");
}

QString MprisPlayer::loopStatus() const
{
    return MprisMapping::loopStatus(m_state.repeatMode());
}

void MprisPlayer::setLoopStatus(const QString& status)
{
    // A status that names no mode leaves the present one as it is.
    if (const std::optional<RepeatMode> mode = MprisMapping::repeatMode(status))
        m_state.setRepeat(*mode);
}

bool MprisPlayer::shuffle() const
{
    return m_state.shuffle();
}

void MprisPlayer::setShuffle(bool shuffle)
{
    m_state.setShuffle(shuffle);
}

QVariantMap MprisPlayer::metadata() const
{
    return MprisMapping::metadata(m_state.index(), m_state.current(), m_state.duration());
}

double MprisPlayer::volume() const
{
    return m_state.volume();
}

void MprisPlayer::setVolume(double volume)
{
    if (const std::optional<double> value = MprisMapping::volume(volume))
        m_state.setVolume(*value);
}

qlonglong MprisPlayer::position() const
{
    return m_state.position();
}

void MprisPlayer::PlayPause()
{
    m_state.togglePlay();
}

void MprisPlayer::Play()
{
    // The state offers a toggle, so without this test a second Play would pause the song. Pause
    // guards itself the same way.
    if (!m_state.playing())
        m_state.togglePlay();
}

void MprisPlayer::Pause()
{
    if (m_state.playing())
        m_state.togglePlay();
}

void MprisPlayer::Stop()
{
    Pause();
}

void MprisPlayer::Next()
{
    m_state.nextTrack();
}

void MprisPlayer::Previous()
{
    m_state.prevTrack();
}

void MprisPlayer::Seek(qlonglong offset)
{
    const MprisMapping::SeekStep step =
        MprisMapping::seekBy(m_state.position(), m_state.duration(), offset);
    // Past the end the next song starts; with no known length neither branch is taken.
    if (step.kind == MprisMapping::SeekStep::Next)
        m_state.nextTrack();
    else if (step.kind == MprisMapping::SeekStep::SeekTo)
        m_state.seekTo(step.target);
}

void MprisPlayer::SetPosition(const QDBusObjectPath& trackId, qlonglong position)
{
    // The present index is what a client's track id is checked against, so a late request for the
    // previous song does nothing.
    const std::optional<qint64> target =
        MprisMapping::positionTarget(trackId, m_state.index(), position, m_state.duration());
    if (target)
        m_state.seekTo(*target);
}

void MprisPlayer::OpenUri(const QString&) {}

// The name must match a declared property exactly, since announceChanges looks it up by that text.
// The first name after a send starts the timer and later ones join it; as a set holds them, index
// and duration changing together give one "Metadata".
void MprisPlayer::changed(const char* property)
{
    // Changes made together (a new song and its reset length) go out as one
    // signal once control returns to the event loop.
    if (m_changed.isEmpty())
        QTimer::singleShot(0, this, &MprisPlayer::announceChanges);
    m_changed.insert(property);
}

void MprisPlayer::announceChanges()
{
    QVariantMap values;
    for (const QByteArray& name : std::as_const(m_changed)) {
        // The value is read now, not when the change was noted, so several changes in a row send
        // only the last value.
        const QMetaProperty property =
            metaObject()->property(metaObject()->indexOfProperty(name.constData()));
        values.insert(QString::fromLatin1(name), property.read(this));
    }
    // Emptied so that the next change starts a new timer; names left in here would stop further
    // announcements.
    m_changed.clear();
    QDBusMessage signal =
        QDBusMessage::createSignal(m_path, QStringLiteral("org.freedesktop.DBus.Properties"),
                                   QStringLiteral("PropertiesChanged"));
    // The empty last list names the properties changed without a value; here each one carries its
    // value.
    signal << QStringLiteral("org.mpris.MediaPlayer2.Player") << values << QStringList();
    m_bus.send(signal);
}

void MprisPlayer::rebaseSeeks()
{
    // Nanoseconds become microseconds, the unit MPRIS uses for positions; checkForSeek must
    // convert in the same way for the two readings to compare.
    m_seeks.rebase(m_state.position(), m_clock.nsecsElapsed() / 1000);
}

void MprisPlayer::checkForSeek()
{
    // While the slider is held the position follows the hand, not playback.
    if (m_state.dragging())
        return;
    // Whether the song is playing is passed along because the position should advance with the
    // clock only then.
    if (m_seeks.jumped(m_state.position(), m_state.playing(), m_clock.nsecsElapsed() / 1000))
        emit Seeked(m_state.position());
}
