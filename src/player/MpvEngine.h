#pragma once

#include "player/AudioEngine.h"

#include <QHash>
#include <QTemporaryFile>

#include <atomic>
#include <functional>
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
        QString audioOutput; // libmpv's "ao"; empty for its own choice
    };

    // Loads libmpv once per process. Returns an empty text on success, else a
    // diagnostic naming the library.
    static QString initialise();

    explicit MpvEngine(const Config& config, QObject* parent = nullptr);
    ~MpvEngine() override;

    // False when libmpv refused to start (the operations then do nothing).
    bool isValid() const { return m_mpv != nullptr; }

    void open(const QString& url, bool play, Done done = {}) override;
    void play() override;
    void pause() override;
    void seek(qint64 positionUs) override;
    void setVolume(double percent) override;
    void setProperty(const QString& name, const QString& value, Done done = {}) override;
    void setNext(const QString& url) override;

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
    void handle(const mpv_event& event);
    void onPropertyChange(const mpv_event& event);
    void onEndFile(const mpv_event& event);
    bool playedToTheEnd() const;
    quint64 expect(Reply reply);
    void command(const char** args, Reply reply = {});
    void send(Held::Kind kind, std::function<void()> operation);
    void sendHeld();
    void setFlag(const char* name, bool value);
    void updatePlaying();
    void syncNext();
    bool nearTheEnd() const;
    void joinNext();
    void askDuration();

    QTemporaryFile m_trust;
    std::unique_ptr<mpv_handle, HandleDeleter> m_mpv;
    std::atomic<bool> m_wakePending{false};
    QHash<quint64, Reply> m_replies;
    quint64 m_nextReply = 1;
    bool m_loading = false; // a loadfile is on its way, not yet answered
    QList<Held> m_held;

    // The item of the last open: its playlist entry id once libmpv has
    // accepted it (-1 before), and whether it has started sounding. Events of
    // any other entry belong to a replaced item and are ignored.
    qint64 m_entry = -1;
    bool m_entryStarted = false;
    bool m_restarted = false;
    bool m_paused = true;
    double m_lastPosition = 0;

    // The location to follow the item with (empty for none), and the entry
    // appended to libmpv's playlist for it: its id once accepted (-1 before)
    // and the location it holds. Each open starts a new generation, so an
    // append answered after an open is known to be gone with the old list.
    QByteArray m_next;
    qint64 m_nextEntry = -1;
    QByteArray m_nextEntryUrl;
    bool m_appending = false;
    bool m_joined = false; // joined on, its length not yet asked for
    quint64 m_generation = 0;
};
