#include "player/PlayerScreenState.h"

#include "player/ArtistIndex.h"
#include "player/SearchIndex.h"
#include "player/TimeFormat.h"

#include <QFutureWatcher>
#include <QPromise>
#include <QSet>
#include <QThreadPool>

#include <algorithm>
#include <cmath>
#include <random>
#include <system_error>

namespace {

constexpr qint64 kRestartAfterSeconds = 4;
constexpr double kVolumeStep = 0.05;
const QString kBassProperty = QStringLiteral("af");

qint64 wholeMilliseconds(qint64 us)
{
    return us / 1000;
}

} // namespace

PlayerScreenState::PlayerScreenState(const Catalogue& songs, std::unique_ptr<AudioEngine> player,
                                     PreferenceStore* store, QObject* parent)
    : QObject(parent), m_songs(songs), m_player(std::move(player)), m_store(store)
{
    Q_ASSERT(m_songs.size() > 0);
    m_displaySongs.reserve(m_songs.size());
    for (int i = 0; i < m_songs.size(); ++i)
        m_displaySongs.append(i);
}

PlayerScreenState::~PlayerScreenState()
{
    dispose();
}

void PlayerScreenState::initState()
{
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
    m_attached = true;
    applyVolume();
    loadTrack(0, false);
}

void PlayerScreenState::prepareSearch()
{
    if (m_searchIndex || m_pendingIndex.valid())
        return;
    // The copy shares the songs' data, which neither thread changes.
    try {
        m_pendingIndex = std::async(
            std::launch::async, [songs = m_songs] { return std::make_unique<SearchIndex>(songs); });
        if (!m_artistIndex) {
            m_pendingArtists = std::async(std::launch::async, [songs = m_songs] {
                return std::make_unique<ArtistIndex>(songs);
            });
        }
    } catch (const std::system_error&) {
        // No thread to spare: the first keystroke and the first opening of
        // the grid make them instead.
    }
}

void PlayerScreenState::dispose()
{
    if (!m_player)
        return;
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
    m_playing = playing;
    emit playingChanged();
}

void PlayerScreenState::onPosition(qint64 position)
{
    if (!m_attached || m_dragging || m_position == position)
        return;
    m_position = position;
    emit positionChanged();
    emit timeChanged();
}

void PlayerScreenState::onDuration(qint64 duration)
{
    if (!m_attached || m_duration == duration)
        return;
    m_duration = duration;
    emit durationChanged();
    emit timeChanged();
}

void PlayerScreenState::onCompleted(bool completed)
{
    if (!completed)
        return;
    if (m_player->joined()) {
        followJoin();
        return;
    }
    if (m_repeat == RepeatMode::One) {
        seekTo(0);
        m_player->play();
    } else {
        nextTrack();
    }
}

// Playback ---------------------------------------------------------------------

void PlayerScreenState::loadTrack(int index, bool autoPlay)
{
    if (!m_player || index < 0 || index >= m_songs.size())
        return;
    setCurrent(index);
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
    const bool indexMoved = m_index != index;
    const bool timeMoved = m_position != 0 || m_duration != 0;
    m_index = index;
    m_position = 0;
    m_duration = 0;
    if (indexMoved) {
        emit indexChanged();
        emit currentLikedChanged();
    }
    if (timeMoved) {
        emit positionChanged();
        emit durationChanged();
        emit timeChanged();
    }
}

void PlayerScreenState::followJoin()
{
    // The engine already plays the song it was told to join, and the filter
    // and volume stay in force: only the screen moves on.
    setCurrent(m_nextIndex);
    m_nextIndex = -1;
    announceNext();
}

int PlayerScreenState::followingIndex() const
{
    return m_repeat == RepeatMode::One ? m_index : neighbour(1);
}

void PlayerScreenState::announceNext()
{
    if (!m_player || !m_attached)
        return;
    const int next = followingIndex();
    if (next == m_nextIndex)
        return;
    m_nextIndex = next;
    m_player->setNext(m_songs.at(next).url());
}

void PlayerScreenState::togglePlay()
{
    if (!m_player)
        return;
    if (m_playing)
        m_player->pause();
    else
        m_player->play();
}

int PlayerScreenState::neighbour(int step) const
{
    if (m_shuffle) {
        const qsizetype m = m_shuffleOrder.size();
        const qsizetype p = m_shuffleOrder.indexOf(m_index);
        return m_shuffleOrder.at((p + step + m) % m);
    }
    const qsizetype n = m_songs.size();
    return int((m_index + step + n) % n);
}

void PlayerScreenState::nextTrack()
{
    loadTrack(neighbour(1));
}

void PlayerScreenState::prevTrack()
{
    if (m_position / 1'000'000 >= kRestartAfterSeconds) {
        seekTo(0);
        return;
    }
    loadTrack(neighbour(-1));
}

void PlayerScreenState::buildShuffle()
{
    QList<int> order(m_songs.size());
    std::iota(order.begin(), order.end(), 0);
    std::mt19937 random{std::random_device{}()};
    for (qsizetype k = order.size() - 1; k >= 1; --k) {
        std::uniform_int_distribution<qsizetype> pick(0, k);
        std::swap(order[k], order[pick(random)]);
    }
    m_shuffleOrder = std::move(order);
    announceNext();
}

void PlayerScreenState::toggleShuffle()
{
    setShuffle(!m_shuffle);
}

void PlayerScreenState::setShuffle(bool shuffle)
{
    if (m_shuffle == shuffle)
        return;
    m_shuffle = shuffle;
    emit shuffleChanged();
    if (m_shuffle)
        buildShuffle();
    else
        announceNext();
}

void PlayerScreenState::cycleRepeat()
{
    switch (m_repeat) {
    case RepeatMode::Off:
        setRepeat(RepeatMode::All);
        break;
    case RepeatMode::All:
        setRepeat(RepeatMode::One);
        break;
    case RepeatMode::One:
        setRepeat(RepeatMode::Off);
        break;
    }
}

void PlayerScreenState::setRepeat(RepeatMode mode)
{
    if (m_repeat == mode)
        return;
    m_repeat = mode;
    emit repeatChanged();
    announceNext();
}

QString PlayerScreenState::repeat() const
{
    switch (m_repeat) {
    case RepeatMode::All:
        return QStringLiteral("all");
    case RepeatMode::One:
        return QStringLiteral("one");
    case RepeatMode::Off:
        break;
    }
    return QStringLiteral("off");
}

QString PlayerScreenState::repeatGlyph() const
{
    return m_repeat == RepeatMode::One ? QStringLiteral("↻¹") : QStringLiteral("↻");
}

void PlayerScreenState::seekTo(qint64 position)
{
    if (m_player)
        m_player->seek(position);
}

// Settings ---------------------------------------------------------------------

void PlayerScreenState::applyVolume()
{
    if (m_player)
        m_player->setVolume(m_volume * 100);
}

void PlayerScreenState::applyBass()
{
    const int gain = kBassGains[m_bass];
    // Failures are dropped: the filter is an extra, never a reason to stop.
    if (!m_player)
        return;
    const QString filter =
        gain == 0 ? QString() : QStringLiteral("bass=g=%1:f=140:w=0.5").arg(gain);
    m_player->setEngineProperty(kBassProperty, filter);
}

void PlayerScreenState::toggleLike(const QString& file)
{
    const bool wasCurrentLiked = currentLiked();
    // In place: a copy would have to copy the set when changed.
    const bool songsMoved = m_likes.toggle(file, m_songs);
    likesChanged(wasCurrentLiked, songsMoved);
    if (!m_prefsLoaded)
        m_earlyToggles.insert(file);
    savePrefs();
}

void PlayerScreenState::likesChanged(bool wasCurrentLiked, bool songsMoved)
{
    emit likedChanged();
    if (wasCurrentLiked != currentLiked())
        emit currentLikedChanged();
    if (songsMoved)
        emit likedSongsChanged();
}

void PlayerScreenState::setVolumeAndSave(double volume)
{
    volume = std::clamp(volume, 0.0, 1.0);
    if (m_volume != volume) {
        m_volume = volume;
        emit volumeChanged();
    }
    applyVolume();
    savePrefs();
}

void PlayerScreenState::setVolumeFromSlider(double volume)
{
    setVolumeAndSave(volume);
}

void PlayerScreenState::pickBassBar(int bar)
{
    const int level = std::clamp(bar == m_bass ? bar - 1 : bar, 0, 10);
    if (m_bass != level) {
        m_bass = level;
        emit bassChanged();
    }
    applyBass();
    savePrefs();
}

void PlayerScreenState::loadPrefs()
{
    if (!m_store) {
        m_prefsLoaded = true;
        return;
    }
    m_store->load([this](std::optional<Preferences> stored) {
        if (!stored) {
            // Nothing readable: the defaults stay, with the early likes.
            takeStored(LikeSet(), m_volume, m_bass);
            return;
        }
        // Sorting 100,000 stored likes into a set and the catalogue's order
        // takes longer than a frame: a worker does it from copies that share
        // their data (the catalogue never changes). Likes toggled meanwhile
        // count as toggled early.
        auto promise = std::make_shared<QPromise<LikeSet>>();
        auto* watcher = new QFutureWatcher<LikeSet>(this);
        connect(watcher, &QFutureWatcherBase::finished, this,
                [this, watcher, volume = stored->volume, bass = stored->bass] {
                    watcher->deleteLater();
                    takeStored(watcher->future().takeResult(), volume, bass);
                });
        watcher->setFuture(promise->future());
        QThreadPool::globalInstance()->start([promise, files = stored->liked, songs = m_songs] {
            promise->start();
            promise->addResult(LikeSet(files, songs));
            promise->finish();
        });
    });
}

void PlayerScreenState::takeStored(LikeSet likes, double volume, int bass)
{
    m_prefsLoaded = true;
    // Likes changed before the stored ones arrived keep their last change: a
    // song unliked then is dropped, one liked then is added, in the order
    // liked. Only those few are worked in, one by one.
    for (const QString& file : std::as_const(m_earlyToggles)) {
        if (!isLiked(file) && likes.contains(file))
            likes.toggle(file, m_songs);
    }
    for (const QString& file : m_likes.files()) {
        if (!likes.contains(file))
            likes.toggle(file, m_songs);
    }
    m_earlyToggles.clear();
    const bool wasCurrentLiked = currentLiked();
    m_likes = std::move(likes);
    likesChanged(wasCurrentLiked, true);
    if (m_volume != volume) {
        m_volume = volume;
        emit volumeChanged();
    }
    if (m_bass != bass) {
        m_bass = bass;
        emit bassChanged();
    }
    applyVolume();
    applyBass();
    if (m_savePending)
        savePrefs();
}

Preferences PlayerScreenState::preferences() const
{
    return Preferences{m_likes.files(), m_volume, m_bass};
}

void PlayerScreenState::savePrefs()
{
    if (!m_store)
        return;
    // Until the stored likes are in, a save would overwrite them.
    m_savePending = !m_prefsLoaded;
    if (m_prefsLoaded)
        m_store->save(preferences());
}

// Seek slider ------------------------------------------------------------------

double PlayerScreenState::seekValue() const
{
    const qint64 d = wholeMilliseconds(m_duration);
    if (d <= 0)
        return 0;
    return std::clamp(double(wholeMilliseconds(m_position)) / double(d), 0.0, 1.0);
}

qint64 PlayerScreenState::seekTarget(double value) const
{
    const qint64 d = wholeMilliseconds(m_duration);
    return std::llround(value * double(d)) * 1000;
}

QString PlayerScreenState::timeText() const
{
    return fmt(m_position) + QStringLiteral(" / ") + fmt(m_duration);
}

void PlayerScreenState::beginSeekDrag()
{
    if (m_dragging)
        return;
    m_dragging = true;
    emit draggingChanged();
}

void PlayerScreenState::moveSeekDrag(double value)
{
    const qint64 position = seekTarget(value);
    if (m_position == position)
        return;
    m_position = position;
    emit positionChanged();
    emit timeChanged();
}

void PlayerScreenState::endSeekDrag(double value)
{
    m_dragging = false;
    emit draggingChanged();
    seekTo(seekTarget(value));
}

// Keyboard ---------------------------------------------------------------------

void PlayerScreenState::handleKey(int key, bool autoRepeat)
{
    if (autoRepeat)
        return;
    switch (key) {
    case Qt::Key_Space:
        togglePlay();
        break;
    case Qt::Key_Right:
        nextTrack();
        break;
    case Qt::Key_Left:
        prevTrack();
        break;
    case Qt::Key_Up:
        setVolumeAndSave(m_volume + kVolumeStep);
        break;
    case Qt::Key_Down:
        setVolumeAndSave(m_volume - kVolumeStep);
        break;
    case Qt::Key_S:
        toggleShuffle();
        break;
    case Qt::Key_R:
        cycleRepeat();
        break;
    default:
        break;
    }
}

// Views and derived lists ------------------------------------------------------

void PlayerScreenState::setView(AppView::Value view)
{
    if (m_view == view)
        return;
    m_view = view;
    emit viewChanged();
}

void PlayerScreenState::setShowQueue(bool show)
{
    if (m_showQueue == show)
        return;
    m_showQueue = show;
    emit showQueueChanged();
}

void PlayerScreenState::setQuery(const QString& query)
{
    if (m_query == query)
        return;
    m_query = query;
    emit queryChanged();
    updateDisplaySongs();
}

void PlayerScreenState::editQuery(const QString& text)
{
    setQuery(text);
    if (!text.isEmpty())
        setView(AppView::Search);
    else if (m_view == AppView::Search)
        setView(AppView::Home);
}

void PlayerScreenState::clearQuery()
{
    setQuery(QString());
    emit queryCleared();
    setView(AppView::Home);
}

void PlayerScreenState::openArtist(const QString& artist)
{
    if (m_artist != artist) {
        m_artist = artist;
        emit artistChanged();
    }
    setView(AppView::ArtistDetail);
}

void PlayerScreenState::updateDisplaySongs()
{
    if (m_query.isEmpty()) {
        m_displaySongs.resize(m_songs.size());
        std::iota(m_displaySongs.begin(), m_displaySongs.end(), 0);
    } else {
        if (!m_searchIndex) {
            m_searchIndex = m_pendingIndex.valid() ? m_pendingIndex.get()
                                                   : std::make_unique<SearchIndex>(m_songs);
        }
        m_displaySongs = m_searchIndex->match(m_query);
    }
    emit displaySongsChanged();
}

const ArtistIndex& PlayerScreenState::artistIndex() const
{
    if (!m_artistIndex) {
        m_artistIndex = m_pendingArtists.valid() ? m_pendingArtists.get()
                                                 : std::make_unique<ArtistIndex>(m_songs);
    }
    return *m_artistIndex;
}

const QStringList& PlayerScreenState::artists() const
{
    return artistIndex().artists();
}

const QList<int>& PlayerScreenState::songsOf(const QString& artist) const
{
    return artistIndex().songsOf(artist);
}
