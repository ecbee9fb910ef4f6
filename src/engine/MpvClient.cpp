#include "engine/MpvClient.h"

#include "engine/MpvApi.h"
#include "engine/MpvLibrary.h"
#include "engine/SongStreams.h"
#include "stream/MonotonicClock.h"

#include <QMetaObject>

#include <vector>

namespace {

struct Option
{
    const char* name;
    const char* value;
};

// libmpv's options, set before it starts; the ones that depend on the
// configuration follow in the constructor.
constexpr Option kOptions[] = {
    {"config", "no"},
    {"terminal", "no"},
    {"load-scripts", "no"},
    {"ytdl", "no"},
    // Built-in scripts for mpv's own window, console and profiles: each is a
    // Lua state on a thread of its own, half a megabyte or more. Newer libmpv
    // brings more of them; an older one refuses the names it does not know,
    // and only those, before any of its log is asked for.
    {"load-stats-overlay", "no"},
    {"load-osd-console", "no"},
    {"load-console", "no"},
    {"load-auto-profiles", "no"},
    {"load-select", "no"},
    {"load-positioning", "no"},
    {"load-commands", "no"},
    {"input-default-bindings", "no"},
    {"video", "no"},
    {"audio-display", "no"},
    {"idle", "yes"},
    // A finished song stays loaded, paused at its end: the next open then
    // reuses the audio output instead of closing it and opening it again,
    // which kept the automatic advance silent for half a second.
    {"keep-open", "yes"},
    {"audio-client-name", "tavro-fm"},
    // The next song is opened while the current one still plays, and the
    // audio output carries on from one to the other without draining, even
    // across a change of sample rate (resampled instead of reopened).
    {"prefetch-playlist", "yes"},
    {"gapless-audio", "yes"},
    // Without a sound device, play silently in real time rather than end the
    // song: the engine holds it there and reopens the output until one sounds.
    {"audio-fallback-to-null", "yes"},
    // libmpv opens only the program's own streams, never an address it
    // finds in a body: every song is an MP3, read as one, never as a
    // playlist nor as anything else.
    {"demuxer", "lavf"},
    {"demuxer-lavf-format", "mp3"},
    // A far seek in an MP3 is one seek of the stream (one ranged request)
    // instead of a read through to the place.
    {"demuxer-lavf-o", "fflags=+fastseek"},
    // The program's streams are files to libmpv, which would then read only
    // a second or two ahead: its cache reads ahead as from a network.
    {"cache", "yes"},
    // libmpv's demuxer cache holds this much ahead of and behind the position
    // (about four minutes and one minute at 128 kbit/s); the defaults of 150
    // and 50 MiB let one endless or padded song take hundreds of megabytes.
    {"demuxer-max-bytes", "4MiB"},
    {"demuxer-max-back-bytes", "1MiB"},
};

// While nobody sees the screen, wakeups are held this long after a batch;
// libmpv keeps only the latest value of each observed property meanwhile.
// Each batch costs the GUI thread a few hundred microseconds whatever it
// holds, mostly libmpv's locking and the event loop's.
constexpr int kBatchMs = 500;
// In sight, the screen's frames hand the held events over; this long only if
// no frame comes (paused, the frames are 133 ms apart).
constexpr int kFrameHoldMs = 150;

const MpvApi& api = MpvLibrary::api();

} // namespace

void MpvClient::HandleDeleter::operator()(mpv_handle* handle) const
{
    api.setWakeupCallback(handle, nullptr, nullptr);
    api.terminateDestroy(handle);
}

MpvClient::MpvClient(std::function<void(const mpv_event&)> events, QObject* parent)
    : QObject(parent), m_events(std::move(events))
{
    m_wakeupHold.setSingleShot(true);
    connect(&m_wakeupHold, &QTimer::timeout, this, &MpvClient::drain);
}

MpvClient::~MpvClient() = default;

QString MpvClient::start(const QByteArray& audioOutputs, SongStreams& streams)
{
    mpv_handle* handle = api.create();
    if (handle == nullptr)
        return QStringLiteral("TAVRO FM cannot play music: mpv_create failed in %1.")
            .arg(QLatin1StringView(MpvLibrary::kFileName));
    m_mpv.reset(handle);
    for (const Option& option : kOptions)
        api.setOptionString(handle, option.name, option.value);
    api.setOptionString(handle, "ao", audioOutputs.constData());
    if (const int error = api.initialize(handle); error < 0) {
        m_mpv.reset();
        return QStringLiteral("TAVRO FM cannot play music: mpv_initialize failed in %1 (%2).")
            .arg(QLatin1StringView(MpvLibrary::kFileName),
                 QString::fromUtf8(api.errorString(error)));
    }
    if (!streams.registerWith(handle)) {
        m_mpv.reset();
        return QStringLiteral("TAVRO FM cannot play music: %1 refused the program's streams.")
            .arg(QLatin1StringView(MpvLibrary::kFileName));
    }
    // Errors only: the decoder's tell noise; the rest are for people.
    api.requestLogMessages(handle, "error");
    api.setWakeupCallback(handle, &MpvClient::onWakeup, this);
    return {};
}

void MpvClient::stop()
{
    m_mpv.reset();
}

void MpvClient::observe(quint64 id, const char* name, int format)
{
    if (m_mpv)
        api.observeProperty(m_mpv.get(), id, name, mpv_format(format));
}

void MpvClient::onWakeup(void* self)
{
    // Called on a libmpv thread: only hand over to the GUI thread, once.
    auto* client = static_cast<MpvClient*>(self);
    client->m_woken = true;
    if (!client->m_wakePending.exchange(true))
        QMetaObject::invokeMethod(client, &MpvClient::drain, Qt::QueuedConnection);
}

void MpvClient::drain()
{
    m_wakePending = false;
    m_woken = false;
    if (!m_mpv)
        return;
    bool handled = false;
    for (;;) {
        const mpv_event* event = api.waitEvent(m_mpv.get(), 0);
        if (event->event_id == MPV_EVENT_NONE)
            break;
        handled = true;
        switch (event->event_id) {
        case MPV_EVENT_COMMAND_REPLY:
        case MPV_EVENT_SET_PROPERTY_REPLY:
        case MPV_EVENT_GET_PROPERTY_REPLY:
            if (const Reply reply = m_replies.take(event->reply_userdata)) {
                const mpv_node* result = nullptr;
                if (event->event_id == MPV_EVENT_COMMAND_REPLY) {
                    result = &static_cast<mpv_event_command*>(event->data)->result;
                } else if (event->event_id == MPV_EVENT_GET_PROPERTY_REPLY) {
                    const auto* property = static_cast<mpv_event_property*>(event->data);
                    if (property->format == MPV_FORMAT_NODE)
                        result = static_cast<const mpv_node*>(property->data);
                }
                reply(event->error, result);
            }
            break;
        default:
            m_events(*event);
            break;
        }
        // An answer or an event may have ended libmpv.
        if (!m_mpv)
            return;
    }
    holdWakeups(handled);
}

// A playing song wakes libmpv's client some twenty times a second. Unseen,
// those are positions nobody reads; in sight, each would be a wake-up of the
// GUI thread of its own beside the frame's. After a batch, wakeups are not
// posted until the hold ends, or in sight until the next frame starts; a
// drain that finds nothing lets the next one through at once, so a paused
// player sleeps.
void MpvClient::holdWakeups(bool handled)
{
    using enum AudioEngine::ReportPace;
    const bool asked = m_askedAt >= 0 && monotonicMs() - m_askedAt < kBatchMs;
    const bool live = m_live && m_live();
    if (m_wakeupHold.isActive() || (m_pace != AtOnce && handled && !asked && !live)) {
        m_wakePending = true;
        if (!m_wakeupHold.isActive())
            m_wakeupHold.start(m_pace == Batched ? kBatchMs : kFrameHoldMs);
    }
}

// Lets the held wakeups through: they were never posted.
void MpvClient::releaseWakeups()
{
    if (!m_wakeupHold.isActive())
        return;
    m_wakeupHold.stop();
    QMetaObject::invokeMethod(this, &MpvClient::drain, Qt::QueuedConnection);
}

void MpvClient::setPace(AudioEngine::ReportPace pace)
{
    m_pace = pace;
    // Seen again: the first frame shows what libmpv says now.
    if (pace != AudioEngine::ReportPace::Batched && m_wakeupHold.isActive()) {
        m_wakeupHold.stop();
        drain();
    }
}

void MpvClient::deliverHeld()
{
    if (m_pace == AudioEngine::ReportPace::PerFrame && m_wakeupHold.isActive() && m_woken) {
        m_wakeupHold.stop();
        drain();
    }
}

void MpvClient::asked()
{
    m_askedAt = monotonicMs();
    releaseWakeups();
}

quint64 MpvClient::expect(Reply reply)
{
    const quint64 id = m_nextReply++;
    if (reply)
        m_replies.insert(id, std::move(reply));
    return id;
}

// libmpv refused the ask outright: its answer is an error, at once.
void MpvClient::refuse(quint64 id)
{
    if (const Reply refused = m_replies.take(id))
        refused(MPV_ERROR_INVALID_PARAMETER, nullptr);
}

void MpvClient::command(std::initializer_list<Argument> arguments, Reply reply)
{
    if (!m_mpv)
        return;
    // Arguments go by name: libmpv 0.38 put loadfile's `index` before its
    // options, so a positional `start=…` means something else there.
    std::vector<char*> keys;
    std::vector<mpv_node> values;
    keys.reserve(arguments.size());
    values.reserve(arguments.size());
    for (const Argument& argument : arguments) {
        keys.push_back(const_cast<char*>(argument.name));
        mpv_node value{};
        value.format = MPV_FORMAT_STRING;
        value.u.string = const_cast<char*>(argument.value.constData());
        values.push_back(value);
    }
    mpv_node_list list{int(values.size()), values.data(), keys.data()};
    mpv_node node{};
    node.format = MPV_FORMAT_NODE_MAP;
    node.u.list = &list;
    const quint64 id = expect(std::move(reply));
    if (api.commandNodeAsync(m_mpv.get(), id, &node) < 0)
        refuse(id);
}

void MpvClient::ask(const char* name, std::function<void(const mpv_node* value)> then)
{
    if (!m_mpv)
        return;
    const quint64 id = expect([then = std::move(then)](int error, const mpv_node* value) {
        then(error >= 0 ? value : nullptr);
    });
    if (api.getPropertyAsync(m_mpv.get(), id, name, MPV_FORMAT_NODE) < 0)
        m_replies.remove(id);
}

void MpvClient::setFlag(const char* name, bool value)
{
    if (!m_mpv)
        return;
    int flag = value ? 1 : 0;
    api.setPropertyAsync(m_mpv.get(), 0, name, MPV_FORMAT_FLAG, &flag);
}

void MpvClient::setDouble(const char* name, double value)
{
    if (m_mpv)
        api.setPropertyAsync(m_mpv.get(), 0, name, MPV_FORMAT_DOUBLE, &value);
}

void MpvClient::setText(const char* name, const QByteArray& text, Done done)
{
    if (!m_mpv)
        return;
    const char* data = text.constData();
    const quint64 id = expect([done = std::move(done)](int error, const mpv_node*) {
        if (done)
            done(error >= 0);
    });
    if (api.setPropertyAsync(m_mpv.get(), id, name, MPV_FORMAT_STRING, &data) < 0)
        refuse(id);
}
