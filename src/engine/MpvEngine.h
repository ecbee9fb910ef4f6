#pragma once

#include "engine/AudioEngine.h"
#include "engine/AudioOutputWait.h"
#include "engine/JunkDetector.h"
#include "engine/MpvClient.h"
#include "engine/NextSongJoiner.h"
#include "engine/SongStreams.h"
#include "stream/SongFetcher.h"
#include "stream/StreamNetwork.h"

#include <QTimer>

#include <functional>
#include <memory>

struct mpv_event;
struct mpv_node;
class SongReader;

// The one engine that speaks to libmpv. libmpv is loaded at run time, so the
// program can say what is wrong instead of failing in the loader. libmpv
// plays; it reads each song from a stream the program's own HTTPS reader
// fills, which decides from what the host said whether the song waits for
// its host, fails or has ended.
class MpvEngine final : public AudioEngine
{
    Q_OBJECT

public:
    struct Config
    {
        QString caFile;      // trusted besides the system store; empty for none
        QString audioOutput; // libmpv's "ao"; empty for the usual sound servers
    };

    explicit MpvEngine(const Config& config, QObject* parent = nullptr);
    ~MpvEngine() override;

    // False when libmpv refused to start (the operations then do nothing);
    // problem() then names the call that failed.
    bool isValid() const { return m_client.isStarted(); }
    QString problem() const { return m_problem; }

    void open(const QString& url, bool play, Done done = {}) override;
    void play() override;
    void pause() override;
    void seek(qint64 positionUs) override;
    void setVolume(double percent) override;
    void setBassBoost(int level, Done done = {}) override;
    // The audio filter of a bass level: a low shelf at 140 Hz, none at 0.
    static QString bassFilter(int level);
    void setEngineProperty(const QString& name, const QString& value, Done done = {});
    void setNext(const QString& url) override;
    void setReportPace(ReportPace pace) override;
    void deliverReports() override;

private:
    // An operation asked while an item is loading, sent once it has loaded.
    struct Held
    {
        enum Kind
        {
            Open,    // replaces the item
            ForItem, // play, pause, seek: moot once the item is replaced
            Setting, // volume, filter: outlive any item
        };
        Kind kind;
        std::function<void()> operation;
    };
    // A song being read: its reader, and the stream libmpv opens it by.
    struct Song
    {
        std::unique_ptr<SongReader> reader;
        QByteArray stream;
    };

    void handle(const mpv_event& event);
    void onPropertyChange(const mpv_event& event);
    void onEndFile(const mpv_event& event);
    void onLogMessage(const mpv_event& event);
    void onCacheState(const mpv_node* state);
    // libmpv reached the end of what it was given, which is the song's end
    // only when its reader received all of it.
    void onEnd();

    Song read(const QByteArray& location);
    void drop(Song& song);
    void onReaderWaiting(const SongReader* reader);
    void onReaderFailed(const SongReader* reader, SongFetcher::Failure failure, const QString& why);
    bool readerFailed() const;

    void checkJunk();
    void updateJunkCheck();
    // Stops libmpv's item: it reads no more, and its audio output rests.
    void stopItem();
    void stopPlaylist();
    // The item cannot go on as it is: shown paused; play opens it again
    // where it was last heard.
    void interrupt(Interruption why, const char* what);
    // A new item is about to load in place of the old: nothing of the old
    // one counts any more.
    void forgetItem();
    // What libmpv took of the item's stream so far.
    void forgetReceived();
    // startUs: where to take the song up.
    void load(const QByteArray& location, bool play, Done done = {}, qint64 startUs = 0);
    void askDuration();
    // Carries out what the joiner decides of libmpv's playlist now.
    void syncNext();
    void appendNext(const NextSongJoiner::Append& append);
    void joinNext();
    void send(Held::Kind kind, std::function<void()> operation);
    void sendHeld();
    void perform(const std::function<void()>& operation);
    bool openHeld() const;
    void updatePlaying();
    // Waiting, as the listener sees it: for the song's host while nothing is
    // left to play, or for a sound output while the listener wants the song.
    bool hostAway() const;
    void updateWaiting();
    bool holdingForOutput() const { return m_wanted && m_output.gone(); }
    // Whether libmpv may play the item: the listener wants it and it is heard.
    bool playable() const { return m_wanted && !m_output.gone(); }
    void onOutput(const QByteArray& name);
    // While no output sounds and the listener wants the song, it is held where
    // it was last heard and the output is reopened now and then.
    void holdForOutput(qint64 firstTryMs);
    void tryOutput();

    QString m_problem;
    // The songs' network thread outlives every reader and libmpv (see the
    // destructor).
    StreamNetwork m_network;
    SongStreams m_streams;
    MpvClient m_client;
    bool m_loading = false; // a loadfile is on its way, not yet answered
    QList<Held> m_held;

    // The item of the last open: its playlist entry id once libmpv has
    // accepted it (-1 before), and whether it has started sounding. Events of
    // any other entry belong to a replaced item and are ignored.
    qint64 m_entry = -1;
    bool m_entryStarted = false;
    bool m_restarted = false;
    bool m_paused = true;
    bool m_pausedForCache = false;

    // The current song as the listener sees it: its location, its reader,
    // whether they want it to sound, and whether libmpv's item was stopped
    // (play then opens it again).
    QByteArray m_location;
    Song m_song;
    bool m_wanted = false;
    bool m_dropped = false;
    qint64 m_seekingTo = -1; // a seek asked of libmpv and not yet done
    bool m_waitingForHost = false;
    // A failing certificate was said since a song last sounded.
    bool m_tlsFaultTold = false;
    // The sound output libmpv plays into, and the next try to reopen it.
    AudioOutputWait m_output;
    QTimer m_outputRetry;

    // What libmpv made of the stream, for telling a body that is no song.
    JunkDetector m_junk;
    double m_cacheEnd = -1;
    bool m_receivedAll = false; // libmpv's demuxer read to the stream's end
    QTimer m_junkCheck;

    // The song to follow the item with, its reader, and its entry in
    // libmpv's playlist.
    NextSongJoiner m_joiner;
    Song m_next;
};
