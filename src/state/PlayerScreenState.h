#pragma once

#include "catalogue/Catalogue.h"
#include "engine/AudioEngine.h"
#include "settings/PreferenceStore.h"
#include "state/AppView.h"
#include "state/LibraryQueries.h"
#include "state/PlayOrder.h"
#include "state/RepeatMode.h"
#include "state/ScreenNavigation.h"
#include "state/SeekDrag.h"
#include "state/UserSettings.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <utility>

// Everything on the screen that changes, and every operation the screen's
// controls, keys, the media controls and the engine's reports lead to: the
// views read it and change it only through its operations. The rules live in
// the small objects it is made of; it keeps them in step with the engine and
// tells the views what changed.
class PlayerScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The program makes the one state object.")

    Q_PROPERTY(int index READ index NOTIFY indexChanged)
    Q_PROPERTY(bool playing READ playing NOTIFY playingChanged)
    Q_PROPERTY(bool waiting READ waiting NOTIFY waitingChanged)
    Q_PROPERTY(bool sounding READ sounding NOTIFY soundingChanged)
    Q_PROPERTY(bool shuffle READ shuffle NOTIFY shuffleChanged)
    Q_PROPERTY(QString repeatGlyph READ repeatGlyph NOTIFY repeatChanged)
    Q_PROPERTY(bool repeatActive READ repeatActive NOTIFY repeatChanged)
    Q_PROPERTY(QString repeatName READ repeatName NOTIFY repeatChanged)
    Q_PROPERTY(double volume READ volume NOTIFY volumeChanged)
    Q_PROPERTY(bool dragging READ dragging NOTIFY draggingChanged)
    Q_PROPERTY(AppView::Value view READ view NOTIFY viewChanged)
    Q_PROPERTY(QString artist READ artist NOTIFY artistChanged)
    Q_PROPERTY(QString query READ query NOTIFY queryChanged)
    Q_PROPERTY(bool showQueue READ showQueue NOTIFY showQueueChanged)
    Q_PROPERTY(int bass READ bass NOTIFY bassChanged)
    Q_PROPERTY(int songCount READ songCount CONSTANT)
    Q_PROPERTY(QString currentTitle READ currentTitle NOTIFY indexChanged)
    Q_PROPERTY(QString currentArtist READ currentArtist NOTIFY indexChanged)
    Q_PROPERTY(QString currentFile READ currentFile NOTIFY indexChanged)
    Q_PROPERTY(bool currentLiked READ currentLiked NOTIFY currentLikedChanged)
    // Each told only when it changes: the label about once a second, the
    // slider on every report that moves it.
    Q_PROPERTY(QString timeText READ timeText NOTIFY timeTextChanged)
    Q_PROPERTY(double seekValue READ seekValue NOTIFY seekValueChanged)
    // The song's length in seconds, the unit a screen reader gives the seek
    // slider's range in.
    Q_PROPERTY(double durationSeconds READ durationSeconds NOTIFY durationChanged)

public:
    PlayerScreenState(const Catalogue& songs, std::unique_ptr<AudioEngine> player,
                      PreferenceStore* store, QObject* parent = nullptr);
    ~PlayerScreenState() override;

    // Lifecycle: initState once before the screen is first shown, dispose
    // once when it goes away.
    void initState();
    void dispose();
    // Makes the search index and the grouping by artist ahead, on worker
    // threads. Meant for once the window is up.
    void prepareSearch();
    // Whether the window can be seen: unseen, the slider and the time label
    // are not told of position reports; shown again, they are told at once,
    // before the first frame back.
    void setScreenShown(bool shown);

    const Catalogue& songs() const { return m_songs; }
    AudioEngine* player() const { return m_player.get(); }

    int index() const { return m_index; }
    // The listener asked to play: true while sounding and while waiting.
    bool playing() const { return m_playing; }
    // The song's host does not answer: the time stands still and nothing
    // sounds, though the station goes on by itself once it answers.
    bool waiting() const { return m_waiting; }
    bool sounding() const { return m_playing && !m_waiting; }
    bool shuffle() const { return m_order.shuffle(); }
    RepeatMode repeatMode() const { return m_order.repeat(); }
    // The mode's name: "off", "all" or "one".
    QString repeat() const;
    // The repeat button: "↻¹" for one song, "↻" otherwise; lit unless off.
    QString repeatGlyph() const;
    bool repeatActive() const { return repeatMode() != RepeatMode::Off; }
    // What a screen reader calls the repeat button in the present mode.
    QString repeatName() const;
    double volume() const { return m_settings.volume(); }
    qint64 position() const { return m_seek.position(); }
    qint64 duration() const { return m_seek.duration(); }
    double durationSeconds() const { return double(duration()) / 1e6; }
    bool dragging() const { return m_seek.dragging(); }
    AppView::Value view() const { return m_navigation.view(); }
    QString artist() const { return m_navigation.artist(); }
    QString query() const { return m_navigation.query(); }
    bool showQueue() const { return m_navigation.showQueue(); }
    int bass() const { return m_settings.bass(); }
    QStringList liked() const { return m_settings.likes().files(); }
    const QList<int>& shuffleOrder() const { return m_order.shuffleOrder(); }
    int songCount() const { return int(m_songs.size()); }

    const Song& current() const { return m_songs.at(m_index); }
    QString currentTitle() const { return current().title(); }
    QString currentArtist() const { return current().artist(); }
    QString currentFile() const { return current().file(); }
    bool currentLiked() const { return isLiked(current().file()); }
    bool isLiked(const QString& file) const { return m_settings.likes().contains(file); }
    QString timeText() const;
    double seekValue() const { return m_seek.value(); }

    // Derived lists of catalogue indices, kept up to date as their inputs
    // change so reading them costs nothing. The songs shown in the home and
    // search views: those matching the query, all of them for none.
    const QList<int>& displaySongs() const { return m_library.matchingSongs(); }
    const QList<int>& likedSongs() const { return m_settings.likes().songs(); }
    const QStringList& artists() const { return m_library.artists(); }
    const QList<int>& songsOf(const QString& artist) const { return m_library.songsOf(artist); }

    // Playback.
    Q_INVOKABLE void loadTrack(int index, bool autoPlay = true);
    Q_INVOKABLE void togglePlay();
    Q_INVOKABLE void nextTrack();
    Q_INVOKABLE void prevTrack();
    Q_INVOKABLE void toggleShuffle();
    void setShuffle(bool shuffle);
    Q_INVOKABLE void cycleRepeat();
    void setRepeat(RepeatMode mode);
    // Every jump within the current song: the seek slider's, the restart of
    // previous, the media controls'.
    void seekTo(qint64 position);

    // Settings.
    Q_INVOKABLE void toggleLike(const QString& file);
    // Clamped to the volume's range; applied and saved even when unchanged.
    Q_INVOKABLE void setVolume(double volume);
    Q_INVOKABLE void pickBassBar(int bar);
    // The bass control's keys and a screen reader's steps: the level itself,
    // clamped to its range; applied and saved like a bar's click.
    Q_INVOKABLE void setBass(int level);

    // Seek slider: press, each movement, release.
    Q_INVOKABLE void beginSeekDrag();
    Q_INVOKABLE void moveSeekDrag(double value);
    Q_INVOKABLE void endSeekDrag(double value);

    // Keyboard: key-down and key-repeat events of the whole screen; the
    // shortcut keys lead to the same operations as the player bar.
    Q_INVOKABLE void handleKey(int key, bool autoRepeat);

    // Views.
    Q_INVOKABLE void setView(AppView::Value view);
    Q_INVOKABLE void setShowQueue(bool show);
    Q_INVOKABLE void editQuery(const QString& text);
    // The HOME button and the clear control: empty query and field, view home.
    Q_INVOKABLE void clearQuery();
    Q_INVOKABLE void openArtist(const QString& artist);

signals:
    void indexChanged();
    void playingChanged();
    void waitingChanged();
    void soundingChanged();
    void shuffleChanged();
    void repeatChanged();
    void volumeChanged();
    void positionChanged();
    void durationChanged();
    void draggingChanged();
    void viewChanged();
    void artistChanged();
    void queryChanged();
    void showQueueChanged();
    void bassChanged();
    void likedChanged();
    void currentLikedChanged();
    void timeTextChanged();
    void seekValueChanged();
    void displaySongsChanged();
    void likedSongsChanged();
    // The program emptied the query: the search field must show it.
    void queryCleared();

private:
    void onPlaying(bool playing);
    void onWaiting(bool waiting);
    void onInterrupted(AudioEngine::Interruption why);
    void onPosition(qint64 position);
    void onDuration(qint64 duration);
    void onCompleted(bool completed);
    // Tells the engine the song the completion rule would start now, so that
    // it can join it with no silence.
    void announceNext();
    void followJoin();
    void setCurrent(int index);
    void likesChanged(bool wasCurrentLiked, bool songsMoved);
    void takeStored(UserSettings::Stored stored);
    void queryEdited();
    void buildShuffle();
    // After a change of the volume or bass asked for, changed or not: the
    // engine is told the level in force.
    void volumeSet(bool changed);
    void bassSet(bool changed);
    void applyVolume();
    void applyBass();
    void loadPrefs();
    // After the position or the duration moved: tells the label and the
    // slider what of theirs changed.
    void announceTime();

    const Catalogue& m_songs;
    std::unique_ptr<AudioEngine> m_player;
    QList<QMetaObject::Connection> m_subs;
    bool m_attached = false;

    int m_index = 0;
    bool m_playing = false;
    bool m_waiting = false;
    PlayOrder m_order;
    SeekDrag m_seek;
    // The whole seconds of position and duration the label last showed: the
    // text depends on nothing finer, and reports come many times a second.
    std::pair<qint64, qint64> m_announcedSeconds{0, 0};
    double m_announcedSeekValue = 0.0;
    bool m_screenShown = true;
    int m_nextIndex = -1; // the song the engine was last told to join
    ScreenNavigation m_navigation;
    UserSettings m_settings;
    LibraryQueries m_library;
};
