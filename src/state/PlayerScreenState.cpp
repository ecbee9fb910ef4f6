/*
 * Joins the audio engine, the play order, the settings and the navigation into one state for the
 * screen. Requests go to the engine or to a member object; the engine's reports come back through
 * the on... slots, which update the state and emit only what changed. The engine is also told
 * ahead which song follows, and that choice is renewed whenever the song, shuffle or repeat
 * changes. initState must run before reports are heeded, and dispose cuts the connections before
 * it destroys the engine.
 */
#include "state/PlayerScreenState.h"

#include "state/KeyMap.h"
#include "state/SpokenText.h"
#include "state/TimeFormat.h"

#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcPlayer, "tavro.player", QtWarningMsg)

} // namespace

PlayerScreenState::PlayerScreenState(const Catalogue& songs, std::unique_ptr<AudioEngine> player,
                                     PreferenceStore* store, QObject* parent)
    : QObject(parent), m_songs(songs), m_player(std::move(player)), m_order(int(songs.size())),
      m_settings(songs, store), m_library(songs)
{
    // Song 0 is current from the start, and current() reads it without a check, so the catalogue
    // may not be empty.
    Q_ASSERT(m_songs.size() > 0);
    connect(&m_navigation, &ScreenNavigation::viewChanged, this, &PlayerScreenState::viewChanged);
    connect(&m_navigation, &ScreenNavigation::artistChanged, this,
            &PlayerScreenState::artistChanged);
    connect(&m_navigation, &ScreenNavigation::showQueueChanged, this,
            &PlayerScreenState::showQueueChanged);
    connect(&m_navigation, &ScreenNavigation::queryCleared, this, &PlayerScreenState::queryCleared);
    // Unlike the signals above, this one goes through queryEdited, because the match list has to
    // be renewed too.
    connect(&m_navigation, &ScreenNavigation::queryChanged, this, &PlayerScreenState::queryEdited);
}

PlayerScreenState::~PlayerScreenState()
{
    dispose();
}

void PlayerScreenState::initState()
{
    // Not attached yet, so this only draws the order; the first announcement to the engine comes
    // from loadTrack below.
    buildShuffle();
    loadPrefs();
    AudioEngine* engine = m_player.get();
    m_subs.append(
        connect(engine, &AudioEngine::playingChanged, this, &PlayerScreenState::onPlaying));
    m_subs.append(
        connect(engine, &AudioEngine::positionChanged, this, &PlayerScreenState::onPosition));
    m_subs.append(
        connect(engine, &AudioEngine::durationChanged, this, &PlayerScreenState::onDuration));
    m_subs.append(
        connect(engine, &AudioEngine::completedChanged, this, &PlayerScreenState::onCompleted));
    m_subs.append(
        connect(engine, &AudioEngine::waitingChanged, this, &PlayerScreenState::onWaiting));
    m_subs.append(
        connect(engine, &AudioEngine::interrupted, this, &PlayerScreenState::onInterrupted));
    // Must be set before loadTrack, or announceNext would return early and the engine would not
    // learn the next song.
    m_attached = true;
    applyVolume();
    // Opens the first song without playing it.
    loadTrack(0, false);
}

void PlayerScreenState::prepareSearch()
{
    m_library.prepare();
}

void PlayerScreenState::dispose()
{
    // Makes a second call harmless: the destructor calls this again after an explicit dispose.
    if (!m_player)
        return;
    // Cleared first, so that a report arriving during the teardown is ignored by the slots that
    // check it.
    m_attached = false;
    for (const QMetaObject::Connection& sub : std::as_const(m_subs))
        disconnect(sub);
    m_subs.clear();
    m_player.reset();
}

// Engine reports ---------------------------------------------------------------

void PlayerScreenState::onPlaying(bool playing)
{
    if (!m_attached || m_playing == playing)
        return;
    // Sounding depends on both playing and waiting, so it is compared before and after. If playing
    // turns true while the host is not answering, playingChanged is emitted but soundingChanged is
    // not.
    const bool wasSounding = sounding();
    m_playing = playing;
    emit playingChanged();
    if (sounding() != wasSounding)
        emit soundingChanged();
}

void PlayerScreenState::onWaiting(bool waiting)
{
    if (!m_attached || m_waiting == waiting)
        return;
    const bool wasSounding = sounding();
    m_waiting = waiting;
    emit waitingChanged();
    if (sounding() != wasSounding)
        emit soundingChanged();
}

// A song stopped short is never an end: the current song stays, at the
// place it was heard, and play takes it up again there.
void PlayerScreenState::onInterrupted(AudioEngine::Interruption why)
{
    if (!m_attached)
        return;
    qCInfo(lcPlayer) << "song" << m_index << "stopped short at" << position() << "us:" << why;
}

void PlayerScreenState::onPosition(qint64 position)
{
    if (!m_attached || !m_seek.reportPosition(position))
        return;
    emit positionChanged();
    announceTime();
}

void PlayerScreenState::onDuration(qint64 duration)
{
    if (!m_attached || !m_seek.reportDuration(duration))
        return;
    emit durationChanged();
    announceTime();
}

void PlayerScreenState::onCompleted(bool completed)
{
    if (!completed)
        return;
    // Has to come first. The repeat rule was already applied when announceNext chose the joined
    // song, so seeking or opening here would disturb a song that is already playing.
    if (m_player->joined()) {
        followJoin();
        return;
    }
    if (repeatMode() == RepeatMode::One) {
        // Repeat one starts the open song again from 0 instead of opening it anew.
        seekTo(0);
        m_player->play();
    } else {
        nextTrack();
    }
}

// Playback ---------------------------------------------------------------------

void PlayerScreenState::loadTrack(int index, bool autoPlay)
{
    // An index outside the catalogue is ignored and the current song stays.
    if (!m_player || index < 0 || index >= m_songs.size())
        return;
    setCurrent(index);
    // The bass level is sent again after each successful open; after a failed one it is not sent
    // from here.
    m_player->open(m_songs.at(index).url(), autoPlay, [this](bool ok) {
        if (ok)
            applyBass();
    });
    // The open cleared the engine's next song.
    m_nextIndex = -1;
    announceNext();
}

void PlayerScreenState::setCurrent(int index)
{
    // Opening the current song again, or joining it to itself under repeat one, leaves the index
    // signals silent and tells only the time, if that moved.
    const bool indexMoved = m_index != index;
    m_index = index;
    const bool timeMoved = m_seek.reset();
    if (indexMoved) {
        emit indexChanged();
        emit currentLikedChanged();
    }
    if (timeMoved) {
        emit positionChanged();
        emit durationChanged();
        announceTime();
    }
}

void PlayerScreenState::followJoin()
{
    // The engine already plays the song it was told to join, and the filter
    // and volume stay in force: only the screen moves on.
    setCurrent(m_nextIndex);
    // Forgets the joined song so that announceNext does not take its new choice for one already
    // told. With song 3 on repeat one, the next song is 3 again and would otherwise be skipped.
    m_nextIndex = -1;
    announceNext();
}

void PlayerScreenState::announceNext()
{
    if (!m_player || !m_attached)
        return;
    // Uses following, not neighbour, so that repeat one announces the current song itself.
    const int next = m_order.following(m_index);
    // The engine already has this song, as when repeat goes from off to all.
    if (next == m_nextIndex)
        return;
    m_nextIndex = next;
    m_player->setNext(m_songs.at(next).url());
}

void PlayerScreenState::togglePlay()
{
    if (!m_player)
        return;
    // m_playing is not changed here; it follows when the engine reports back through onPlaying.
    if (m_playing)
        m_player->pause();
    else
        m_player->play();
}

void PlayerScreenState::nextTrack()
{
    // Takes the neighbour whatever the repeat mode, so the next button leaves a song on repeat
    // one.
    loadTrack(m_order.neighbour(m_index, 1));
}

void PlayerScreenState::prevTrack()
{
    // Four seconds or more into the song, previous goes back to its start; earlier, it opens the
    // song before, wrapping from the first to the last.
    if (PlayOrder::previousRestarts(position())) {
        seekTo(0);
        return;
    }
    loadTrack(m_order.neighbour(m_index, -1));
}

void PlayerScreenState::buildShuffle()
{
    m_order.drawShuffle();
    announceNext();
}

void PlayerScreenState::toggleShuffle()
{
    setShuffle(!shuffle());
}

void PlayerScreenState::setShuffle(bool shuffle)
{
    if (!m_order.setShuffle(shuffle))
        return;
    emit shuffleChanged();
    // Another order can mean another next song, so the engine's choice is renewed at once and not
    // at the end of the song.
    announceNext();
}

void PlayerScreenState::cycleRepeat()
{
    setRepeat(PlayOrder::nextRepeat(repeatMode()));
}

void PlayerScreenState::setRepeat(RepeatMode mode)
{
    if (!m_order.setRepeat(mode))
        return;
    emit repeatChanged();
    announceNext();
}

QString PlayerScreenState::repeat() const
{
    switch (repeatMode()) {
    case RepeatMode::All:
        return QStringLiteral("all");
    case RepeatMode::One:
        return QStringLiteral("one");
    case RepeatMode::Off:
        break;
    }
    return QStringLiteral("off");
}

QString PlayerScreenState::repeatName() const
{
    return SpokenText::repeatName(repeatMode());
}

QString PlayerScreenState::repeatGlyph() const
{
    return repeatMode() == RepeatMode::One ? QStringLiteral("↻¹") : QStringLiteral("↻");
}

void PlayerScreenState::seekTo(qint64 position)
{
    // Only asks the engine; the shown position is left to the engine's reports.
    if (m_player)
        m_player->seek(position);
}

// Settings ---------------------------------------------------------------------

void PlayerScreenState::applyVolume()
{
    // The engine takes the setting times a hundred: 0.35 is sent as 35.
    if (m_player)
        m_player->setVolume(volume() * 100);
}

void PlayerScreenState::applyBass()
{
    // Not waited for, and a refusal is dropped: the boost is an extra,
    // never a reason to stop.
    if (m_player)
        m_player->setBassBoost(bass());
}

void PlayerScreenState::toggleLike(const QString& file)
{
    // Read before the change, since afterwards the old value is gone. The file may be another
    // song's, in which case the current song's heart has no change to tell.
    const bool wasCurrentLiked = currentLiked();
    const bool songsMoved = m_settings.toggleLike(file);
    likesChanged(wasCurrentLiked, songsMoved);
}

void PlayerScreenState::likesChanged(bool wasCurrentLiked, bool songsMoved)
{
    emit likedChanged();
    if (wasCurrentLiked != currentLiked())
        emit currentLikedChanged();
    if (songsMoved)
        emit likedSongsChanged();
}

void PlayerScreenState::setVolume(double volume)
{
    volumeSet(m_settings.setVolume(volume));
}

void PlayerScreenState::volumeSet(bool changed)
{
    if (changed)
        emit volumeChanged();
    applyVolume();
}

void PlayerScreenState::pickBassBar(int bar)
{
    bassSet(m_settings.pickBassBar(bar));
}

void PlayerScreenState::setBass(int level)
{
    bassSet(m_settings.setBass(level));
}

void PlayerScreenState::bassSet(bool changed)
{
    if (changed)
        emit bassChanged();
    applyBass();
}

void PlayerScreenState::loadPrefs()
{
    // Until the callback runs, the settings already held stay in force.
    m_settings.load([this](UserSettings::Stored stored) { takeStored(std::move(stored)); });
}

void PlayerScreenState::takeStored(UserSettings::Stored stored)
{
    const bool wasCurrentLiked = currentLiked();
    // The old values are kept so that only real changes are told to the views.
    const double oldVolume = volume();
    const int oldBass = bass();
    m_settings.take(std::move(stored));
    // Passes true, so the list of liked songs is told as changed after every load.
    likesChanged(wasCurrentLiked, true);
    if (volume() != oldVolume)
        emit volumeChanged();
    if (bass() != oldBass)
        emit bassChanged();
    // The engine gets both levels even when they equal the old ones.
    applyVolume();
    applyBass();
}

// Seek slider ------------------------------------------------------------------

QString PlayerScreenState::timeText() const
{
    return formatTime(position()) + QStringLiteral(" / ") + formatTime(duration());
}

void PlayerScreenState::setScreenShown(bool shown)
{
    m_screenShown = shown;
    // While unseen, the last announced values stayed as they were, so this tells only what has
    // moved since then.
    announceTime();
}

void PlayerScreenState::announceTime()
{
    if (!m_screenShown)
        return;
    if (const double value = seekValue(); value != m_announcedSeekValue) {
        m_announcedSeekValue = value;
        emit seekValueChanged();
    }
    // Compares whole seconds: going from 61,400,000 to 61,900,000 microseconds stays at 61 and
    // tells nothing, while 62,000,000 renews the label.
    if (const std::pair seconds{position() / 1'000'000, duration() / 1'000'000};
        seconds != m_announcedSeconds) {
        m_announcedSeconds = seconds;
        emit timeTextChanged();
    }
}

void PlayerScreenState::beginSeekDrag()
{
    if (m_seek.begin())
        emit draggingChanged();
}

void PlayerScreenState::moveSeekDrag(double value)
{
    if (!m_seek.move(value))
        return;
    emit positionChanged();
    announceTime();
}

void PlayerScreenState::endSeekDrag(double value)
{
    // Movements of the drag change only the shown position; the engine is asked to jump once, here
    // at the release.
    const qint64 target = m_seek.end(value);
    emit draggingChanged();
    seekTo(target);
}

// Keyboard ---------------------------------------------------------------------

void PlayerScreenState::handleKey(int key, bool autoRepeat)
{
    const std::optional<KeyMap::Operation> operation = KeyMap::operationFor(key, autoRepeat);
    if (!operation)
        return;
    switch (*operation) {
    case KeyMap::Operation::TogglePlay:
        togglePlay();
        break;
    case KeyMap::Operation::Next:
        nextTrack();
        break;
    case KeyMap::Operation::Previous:
        prevTrack();
        break;
    case KeyMap::Operation::VolumeUp:
        // Goes through volumeSet, as the slider does, so the engine is told the level even when
        // the step changed nothing.
        volumeSet(m_settings.stepVolume(1));
        break;
    case KeyMap::Operation::VolumeDown:
        volumeSet(m_settings.stepVolume(-1));
        break;
    case KeyMap::Operation::ToggleShuffle:
        toggleShuffle();
        break;
    case KeyMap::Operation::CycleRepeat:
        cycleRepeat();
        break;
    }
}

// Views -----------------------------------------------------------------------

void PlayerScreenState::setView(AppView::Value view)
{
    // This and the operations below only pass the request on; the views hear of a change through
    // the navigation signals connected in the constructor.
    m_navigation.setView(view);
}

void PlayerScreenState::setShowQueue(bool show)
{
    m_navigation.setShowQueue(show);
}

void PlayerScreenState::editQuery(const QString& text)
{
    m_navigation.editQuery(text);
}

void PlayerScreenState::clearQuery()
{
    m_navigation.clearQuery();
}

void PlayerScreenState::openArtist(const QString& artist)
{
    m_navigation.openArtist(artist);
}

void PlayerScreenState::queryEdited()
{
    // Sent before the match list is renewed, so a listener that needs the songs must wait for
    // displaySongsChanged.
    emit queryChanged();
    m_library.setQuery(query());
    emit displaySongsChanged();
}
