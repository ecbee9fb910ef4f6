#pragma once

#include "engine/AudioEngine.h"
#include "engine/AudioOutputWait.h"
#include "engine/NextSongJoiner.h"
#include "engine/RedirectFollower.h"
#include "engine/StallDetector.h"
#include "engine/TrustBundle.h"
#include "stream/OutageWait.h"

#include <QHash>
#include <QTimer>

#include <atomic>
#include <functional>
#include <initializer_list>
#include <memory>

struct mpv_handle;
struct mpv_event;
struct mpv_node;

// The one engine that speaks to libmpv. libmpv is loaded at run time, so the
// program can say what is wrong instead of failing in the loader.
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
    bool isValid() const { return m_mpv != nullptr; }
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
    void setBatchedReports(bool batched) override;

private:
    using Reply = std::function<void(int error, const mpv_node* result)>;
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
    struct HandleDeleter
    {
        void operator()(mpv_handle* handle) const;
    };

    static void onWakeup(void* self);
    void drain();
    void holdWakeups(bool handled);
    void releaseWakeups();
    void handle(const mpv_event& event);
    void onPropertyChange(const mpv_event& event);
    void onEndFile(const mpv_event& event);
    void onLogMessage(const mpv_event& event);
    void onCacheState(const mpv_node* state);
    void onEnd();
    // Asks libmpv whether the item's body was read to within its last frame
    // of the announced length; then runs with the answer, unless the item
    // changed meanwhile.
    void checkReadWhole(const char* when, std::function<void()> whole,
                        std::function<void()> short_ = {});
    void checkStall();
    void updateStallCheck();
    // Stops libmpv's item: it reads no more, and its audio output rests.
    void stopItem();
    // The item stopped short of its end: waited for while the listener
    // wants it and its host may come back, else shown paused.
    void interrupt(Interruption why, const char* what);
    bool retryable() const;
    void beginWaiting();
    void waitAgain();
    void endWaiting(const char* how);
    void scheduleRetry();
    void retry();
    // Opens the current song again where it was last heard (from where its
    // address leads now), playing if the listener wants it.
    void reopen();
    void forgetReceived();
    void askBytesRead();
    void forgetBytesRead();
    // A new item is about to load in place of the old: nothing of the old
    // one counts any more.
    void forgetItem();
    // startUs: where to take the song up; readThrough: ask for it from its
    // start and read through to there rather than ask for a range.
    void load(const QByteArray& location, bool play, Done done = {}, qint64 startUs = 0,
              bool readThrough = false);
    void loadFile(const QByteArray& location, const Done& done, qint64 startUs, bool readThrough);
    void onRedirectSign(const RedirectFollower::Sign& sign);
    void ask(const char* name, std::function<void(const mpv_node* value)> then);
    void askDuration();
    // Carries out what the joiner decides of libmpv's playlist now.
    void syncNext();
    void appendNext(const NextSongJoiner::Append& append);
    void joinNext();
    quint64 expect(Reply reply);
    struct Argument
    {
        const char* name;
        QByteArray value;
    };
    void command(std::initializer_list<Argument> arguments, Reply reply = {});
    void send(Held::Kind kind, std::function<void()> operation);
    void sendHeld();
    void perform(const std::function<void()>& operation);
    bool openHeld() const;
    void setFlag(const char* name, bool value);
    void updatePlaying();
    // Waiting, as the listener sees it: for the song's host, or for a sound
    // output while the listener wants to hear the song.
    bool waitingForHost() const { return m_waitingForHost; }
    void setWaitingForHost(bool waiting);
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
    TrustBundle m_trust;
    std::unique_ptr<mpv_handle, HandleDeleter> m_mpv;
    std::atomic<bool> m_wakePending{false};
    // Unseen, wakeups are held between batches; what the listener asks for
    // lets them through for a while, so that its answer and echo are not held.
    bool m_batched = false;
    QTimer m_wakeupHold;
    qint64 m_askedAt = -1;
    QHash<quint64, Reply> m_replies;
    quint64 m_nextReply = 1;
    bool m_loading = false; // a loadfile is on its way, not yet answered
    quint64 m_loads = 0;    // loads asked: a check made before the latest one is stale
    QList<Held> m_held;

    // The item of the last open: its playlist entry id once libmpv has
    // accepted it (-1 before), and whether it has started sounding. Events of
    // any other entry belong to a replaced item and are ignored.
    qint64 m_entry = -1;
    bool m_entryStarted = false;
    bool m_restarted = false;
    bool m_paused = true;

    // The current song as the listener sees it: its location, whether they
    // want it to sound, whether it has sounded since it was opened, and
    // whether libmpv's item was stopped short (play then opens it again).
    QByteArray m_location;
    bool m_wanted = false;
    bool m_heard = false;
    // A TLS fault was logged as a warning since a song last sounded.
    bool m_tlsFaultTold = false;
    bool m_dropped = false;
    bool m_takenUp = false;       // the item was opened again where the song was cut
    qint64 m_seekingTo = -1;      // a seek asked of libmpv and not yet done
    QByteArray m_lastFault;       // the network layer's last error for the item
    bool m_rangesRefused = false; // its host refused a range it said it takes
    // Waiting for the host: how it goes, and the next try.
    bool m_waitingForHost = false;
    OutageWait m_outage;
    QTimer m_retry;
    // The sound output libmpv plays into, and the next try to reopen it.
    AudioOutputWait m_output;
    QTimer m_outputRetry;

    // What was received of the item, for telling its real end from a cut
    // and for noticing a source that no longer yields sound.
    bool m_transportFault = false; // the network layer reported an error
    StallDetector m_stall;
    double m_cacheEnd = -1;
    // The stream's read position (bytes) as last answered, and as first
    // answered after the demuxer last took in sound (-1: not yet). An epoch
    // tells answers to asks made before the base was last reset.
    qint64 m_bytesRead = -1;
    qint64 m_bytesAtData = -1;
    quint64 m_bytesEpoch = 0;
    bool m_askingBytes = false;
    qint64 m_residentAtBase = 0; // the process's memory when the base was answered
    bool m_demuxerBusy = false;  // reading, neither full nor at the end
    bool m_pausedForCache = false;
    bool m_receivedAll = false; // the demuxer read to the end of the stream
    quint64 m_endCheck = 0;     // bumped whenever a pending end check goes stale
    QTimer m_stallCheck;

    // The song to follow the item with, and its entry in libmpv's playlist.
    NextSongJoiner m_joiner;

    // Where the addresses of hosts that redirect lead.
    RedirectFollower m_redirects;
};
