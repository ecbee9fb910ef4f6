#pragma once

#include "engine/AudioEngine.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QTimer>

#include <atomic>
#include <functional>
#include <initializer_list>
#include <memory>

struct mpv_handle;
struct mpv_event;
struct mpv_node;
class SongStreams;

// libmpv's handle as the engine speaks to it: started with the program's
// options and its streams, its events handed to the GUI thread (in batches
// while nobody sees the screen), commands passed by name, and every answer
// matched to its ask. Nothing here blocks.
class MpvClient : public QObject
{
    Q_OBJECT

public:
    using Reply = std::function<void(int error, const mpv_node* result)>;
    using Done = std::function<void(bool ok)>;
    struct Argument
    {
        const char* name;
        QByteArray value;
    };

    // events: every event that is not an answer, on the GUI thread.
    explicit MpvClient(std::function<void(const mpv_event&)> events, QObject* parent = nullptr);
    ~MpvClient() override;

    // Starts libmpv playing into audioOutputs (its "ao"), reading the
    // program's streams; empty on success, else why not, naming the call.
    QString start(const QByteArray& audioOutputs, SongStreams& streams);
    bool isStarted() const { return m_mpv != nullptr; }
    // Ends libmpv; its streams must not wait for anything by now.
    void stop();

    void observe(quint64 id, const char* name, int format);
    void command(std::initializer_list<Argument> arguments, Reply reply = {});
    // Asks for a property; then runs with its value, or with none.
    void ask(const char* name, std::function<void(const mpv_node* value)> then);
    void setFlag(const char* name, bool value);
    void setDouble(const char* name, double value);
    void setText(const char* name, const QByteArray& text, Done done);

    // Shown, events wait for the screen's next frame (deliverHeld()); unseen,
    // for the next batch. live() says when they may not (the end of a song,
    // which is acted on as it comes).
    void setPace(AudioEngine::ReportPace pace);
    void setLive(std::function<bool()> live) { m_live = std::move(live); }
    // The listener asked for something: its answer and echo come at once.
    void asked();
    // A frame starts: the events held for it are handled now.
    void deliverHeld();

private:
    struct HandleDeleter
    {
        void operator()(mpv_handle* handle) const;
    };

    static void onWakeup(void* self);
    void drain();
    void holdWakeups(bool handled);
    void releaseWakeups();
    quint64 expect(Reply reply);
    void refuse(quint64 id);

    std::function<void(const mpv_event&)> m_events;
    std::function<bool()> m_live;
    std::unique_ptr<mpv_handle, HandleDeleter> m_mpv;
    std::atomic<bool> m_wakePending{false};
    // libmpv has woken since the last drain, posted or held.
    std::atomic<bool> m_woken{false};
    AudioEngine::ReportPace m_pace = AudioEngine::ReportPace::AtOnce;
    QTimer m_wakeupHold;
    qint64 m_askedAt = -1;
    QHash<quint64, Reply> m_replies;
    quint64 m_nextReply = 1;
};
