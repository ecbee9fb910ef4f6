#include "player/MpvEngine.h"

#include <mpv/client.h>

#include <QFile>
#include <QMetaObject>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <dlfcn.h>
#include <malloc.h>

namespace {

constexpr const char* kLibrary = "libmpv.so.2";

// Every libmpv property the engine touches, named once.
constexpr const char* kPause = "pause";
constexpr const char* kTimePos = "time-pos";
constexpr const char* kDuration = "duration";
constexpr const char* kVolume = "volume";
constexpr const char* kEofReached = "eof-reached";

enum Observed : quint64
{
    ObservePause = 1,
    ObserveTimePos,
    ObserveDuration,
    ObserveEofReached,
};

// How long before the end of a song the next one is asked for: time enough
// for a slow server to answer and fill a few seconds of cache, late enough
// that a listener who skips on never pays for a song they did not hear.
constexpr double kNextAheadSeconds = 10;

// A song that stops more than this short of its length was cut off, not
// finished: libmpv reports a dropped stream as an ordinary end of file. With
// the null output the last reported position lies about 0.4 s short.
constexpr double kEndTolerance = 1.5;

constexpr int kMmapThreshold = 128 * 1024;

constexpr const char* kSystemTrust = "/etc/ssl/certs/ca-certificates.crt";

// The client API, resolved from the library loaded at start-up.
struct Api
{
    decltype(&mpv_create) create = nullptr;
    decltype(&mpv_initialize) initialize = nullptr;
    decltype(&mpv_terminate_destroy) terminateDestroy = nullptr;
    decltype(&mpv_set_option_string) setOptionString = nullptr;
    decltype(&mpv_observe_property) observeProperty = nullptr;
    decltype(&mpv_set_wakeup_callback) setWakeupCallback = nullptr;
    decltype(&mpv_wait_event) waitEvent = nullptr;
    decltype(&mpv_command_async) commandAsync = nullptr;
    decltype(&mpv_set_property_async) setPropertyAsync = nullptr;
    decltype(&mpv_get_property_async) getPropertyAsync = nullptr;
};

Api api;
bool apiLoaded = false;

template <typename F> bool resolve(void* library, F& function, const char* name)
{
    function = reinterpret_cast<F>(dlsym(library, name));
    return function != nullptr;
}

const mpv_node* mapValue(const mpv_node* map, const char* key)
{
    if (map == nullptr || map->format != MPV_FORMAT_NODE_MAP)
        return nullptr;
    for (int i = 0; i < map->u.list->num; ++i) {
        if (qstrcmp(map->u.list->keys[i], key) == 0)
            return &map->u.list->values[i];
    }
    return nullptr;
}

// What a reply carries: a command's result or a property's value read as a node.
const mpv_node* replyNode(const mpv_event& event)
{
    if (event.event_id == MPV_EVENT_COMMAND_REPLY)
        return &static_cast<mpv_event_command*>(event.data)->result;
    if (event.event_id == MPV_EVENT_GET_PROPERTY_REPLY) {
        const auto* property = static_cast<mpv_event_property*>(event.data);
        if (property->format == MPV_FORMAT_NODE)
            return static_cast<const mpv_node*>(property->data);
    }
    return nullptr;
}

qint64 toMicroseconds(double seconds)
{
    return static_cast<qint64>(std::llround(seconds * 1e6));
}

// libmpv takes one CA file and then ignores the system store, so the two are
// joined into one file that lives as long as the engine.
QString writeTrustFile(QTemporaryFile& file, const QString& caFile)
{
    if (caFile.isEmpty() || !file.open())
        return {};
    for (const QString& path : {QString::fromLatin1(kSystemTrust), caFile}) {
        QFile part(path);
        if (part.open(QIODevice::ReadOnly)) {
            file.write(part.readAll());
            file.write("\n");
        }
    }
    file.flush();
    return file.fileName();
}

} // namespace

QString MpvEngine::initialise()
{
    if (apiLoaded)
        return {};
    void* library = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        return QStringLiteral("TAVRO FM cannot play music: %1 could not be loaded (%2). "
                              "Install libmpv (Debian: apt install libmpv2).")
            .arg(QLatin1StringView(kLibrary), QString::fromLocal8Bit(dlerror()));
    }
    const bool ok = resolve(library, api.create, "mpv_create") &&
                    resolve(library, api.initialize, "mpv_initialize") &&
                    resolve(library, api.terminateDestroy, "mpv_terminate_destroy") &&
                    resolve(library, api.setOptionString, "mpv_set_option_string") &&
                    resolve(library, api.observeProperty, "mpv_observe_property") &&
                    resolve(library, api.setWakeupCallback, "mpv_set_wakeup_callback") &&
                    resolve(library, api.waitEvent, "mpv_wait_event") &&
                    resolve(library, api.commandAsync, "mpv_command_async") &&
                    resolve(library, api.setPropertyAsync, "mpv_set_property_async") &&
                    resolve(library, api.getPropertyAsync, "mpv_get_property_async");
    if (!ok) {
        dlclose(library);
        return QStringLiteral("TAVRO FM cannot play music: %1 lacks the client API it needs.")
            .arg(QLatin1StringView(kLibrary));
    }
    // libmpv refuses to start under a locale whose decimal point is not ".";
    // the GUI application has just set the locale from the environment.
    std::setlocale(LC_NUMERIC, "C");
    // Each opened song makes and frees large buffers. With glibc's sliding
    // mmap threshold, one such free moves later ones onto the heap, which
    // keeps them: resident memory then grew by 10 MiB steps over a long
    // session. A fixed threshold hands big buffers back when they are freed.
    mallopt(M_MMAP_THRESHOLD, kMmapThreshold);
    mallopt(M_TRIM_THRESHOLD, kMmapThreshold);
    apiLoaded = true;
    return {};
}

void MpvEngine::HandleDeleter::operator()(mpv_handle* handle) const
{
    api.setWakeupCallback(handle, nullptr, nullptr);
    api.terminateDestroy(handle);
}

MpvEngine::MpvEngine(const Config& config, QObject* parent) : AudioEngine(parent)
{
    Q_ASSERT_X(apiLoaded, "MpvEngine", "initialise() must succeed first");
    mpv_handle* handle = api.create();
    if (handle == nullptr)
        return;
    m_mpv.reset(handle);

    const auto option = [handle](const char* name, const QByteArray& value) {
        api.setOptionString(handle, name, value.constData());
    };
    option("config", "no");
    option("terminal", "no");
    option("load-scripts", "no");
    option("ytdl", "no");
    // Built-in scripts for mpv's own window: each is a Lua state on a thread
    // of its own, about 4 MiB for the two.
    option("load-stats-overlay", "no");
    option("load-osd-console", "no");
    option("input-default-bindings", "no");
    option("video", "no");
    option("audio-display", "no");
    option("idle", "yes");
    // A finished song stays loaded, paused at its end: the next open then
    // reuses the audio output instead of closing it and opening it again,
    // which kept the automatic advance silent for half a second.
    option("keep-open", "yes");
    option("audio-client-name", "tavro-fm");
    // The next song is opened while the current one still plays, and the
    // audio output carries on from one to the other without draining, even
    // across a change of sample rate (resampled instead of reopened).
    option("prefetch-playlist", "yes");
    option("gapless-audio", "yes");
    // Without a sound device, play silently in real time rather than skip.
    option("audio-fallback-to-null", "yes");
    if (!config.audioOutput.isEmpty())
        option("ao", config.audioOutput.toUtf8());
    // The song server is a peer we name: check who it is.
    option("tls-verify", "yes");
    const QString trust = writeTrustFile(m_trust, config.caFile);
    if (!trust.isEmpty())
        option("tls-ca-file", trust.toUtf8());
    // A forward seek in an MP3 otherwise reads through the stream instead of
    // making one ranged request.
    option("demuxer-lavf-o", "fflags=+fastseek");
    // A dropped or reset connection is retried at once, after 1 s and after
    // 3 s more, with a ranged request that resumes where the song stopped;
    // libmpv runs such a round again when a read fails, so a server that is
    // back within about 15 s goes unnoticed while the cache plays on, and one
    // that is not ends the song after about that long. A larger delay
    // multiplies that silence (7 s gave nearly a minute).
    option("stream-lavf-o",
           "reconnect=1,reconnect_streamed=1,reconnect_on_network_error=1,reconnect_delay_max=3");
    // A server that accepts but then sends nothing counts as dropped after
    // this many seconds (and so is retried), instead of libmpv's 60.
    option("network-timeout", "10");

    if (api.initialize(handle) < 0) {
        m_mpv.reset();
        return;
    }
    api.observeProperty(handle, ObservePause, kPause, MPV_FORMAT_FLAG);
    api.observeProperty(handle, ObserveTimePos, kTimePos, MPV_FORMAT_DOUBLE);
    api.observeProperty(handle, ObserveDuration, kDuration, MPV_FORMAT_DOUBLE);
    api.observeProperty(handle, ObserveEofReached, kEofReached, MPV_FORMAT_FLAG);
    api.setWakeupCallback(handle, &MpvEngine::onWakeup, this);
}

MpvEngine::~MpvEngine() = default;

void MpvEngine::onWakeup(void* self)
{
    // Called on a libmpv thread: only hand over to the GUI thread, once.
    auto* engine = static_cast<MpvEngine*>(self);
    if (!engine->m_wakePending.exchange(true))
        QMetaObject::invokeMethod(engine, &MpvEngine::drain, Qt::QueuedConnection);
}

void MpvEngine::drain()
{
    m_wakePending = false;
    if (!m_mpv)
        return;
    for (;;) {
        const mpv_event* event = api.waitEvent(m_mpv.get(), 0);
        if (event->event_id == MPV_EVENT_NONE)
            break;
        handle(*event);
    }
}

void MpvEngine::handle(const mpv_event& event)
{
    switch (event.event_id) {
    case MPV_EVENT_COMMAND_REPLY:
    case MPV_EVENT_SET_PROPERTY_REPLY:
    case MPV_EVENT_GET_PROPERTY_REPLY: {
        const Reply reply = m_replies.take(event.reply_userdata);
        if (reply)
            reply(event.error, replyNode(event));
        break;
    }
    case MPV_EVENT_FILE_LOADED:
        if (m_joined)
            askDuration();
        break;
    case MPV_EVENT_START_FILE:
        if (static_cast<mpv_event_start_file*>(event.data)->playlist_entry_id == m_entry)
            m_entryStarted = true;
        break;
    case MPV_EVENT_PLAYBACK_RESTART:
        if (m_entryStarted) {
            m_restarted = true;
            updatePlaying();
        }
        break;
    case MPV_EVENT_END_FILE:
        onEndFile(event);
        break;
    case MPV_EVENT_PROPERTY_CHANGE:
        onPropertyChange(event);
        break;
    default:
        break;
    }
}

void MpvEngine::onPropertyChange(const mpv_event& event)
{
    const auto* property = static_cast<mpv_event_property*>(event.data);
    const bool hasValue = property->format != MPV_FORMAT_NONE;
    switch (event.reply_userdata) {
    case ObservePause:
        m_paused = hasValue && *static_cast<int*>(property->data) != 0;
        updatePlaying();
        break;
    case ObserveTimePos:
        // A replaced item may still report its position: wait for the new one.
        if (hasValue && m_entryStarted) {
            m_lastPosition = *static_cast<double*>(property->data);
            reportPosition(toMicroseconds(m_lastPosition));
            syncNext();
        }
        break;
    case ObserveDuration:
        if (hasValue && m_entryStarted) {
            reportDuration(toMicroseconds(*static_cast<double*>(property->data)));
            syncNext();
        }
        break;
    case ObserveEofReached:
        // The song rests at its end until a seek restarts it or another opens.
        if (hasValue && *static_cast<int*>(property->data) != 0 && m_entryStarted) {
            m_restarted = false;
            updatePlaying();
            if (playedToTheEnd())
                reportCompleted(true);
        }
        break;
    default:
        break;
    }
}

void MpvEngine::onEndFile(const mpv_event& event)
{
    const auto* end = static_cast<mpv_event_end_file*>(event.data);
    if (end->playlist_entry_id != m_entry || !m_entryStarted)
        return;
    const bool finished =
        end->reason == MPV_END_FILE_REASON_EOF && end->error == 0 && playedToTheEnd();
    if (m_nextEntry != -1) {
        // libmpv goes straight on to the appended entry.
        if (finished) {
            joinNext();
            return;
        }
        // A cut song is no reason to play on: stop whatever follows.
        const char* args[] = {"stop", nullptr};
        command(args);
        m_nextEntry = -1;
        m_nextEntryUrl.clear();
    }
    m_entryStarted = false;
    m_restarted = false;
    updatePlaying();
    if (finished)
        reportCompleted(true);
}

void MpvEngine::joinNext()
{
    // The new entry sounds on from the old one: playing stays as it is, and
    // its own reports count from its start event on.
    m_entry = m_nextEntry;
    m_entryStarted = false;
    m_joined = true;
    m_lastPosition = 0;
    const bool asked = m_nextEntryUrl == m_next;
    m_nextEntry = -1;
    m_nextEntryUrl.clear();
    m_next.clear();
    if (asked) {
        reportJoin();
    } else {
        // It is no longer the song that should follow: the completion is
        // reported as a plain end, and the caller opens the right one.
        reportCompleted(true);
    }
}

bool MpvEngine::playedToTheEnd() const
{
    const double length = duration() / 1e6;
    return length > 0 && m_lastPosition >= length - kEndTolerance;
}

void MpvEngine::updatePlaying()
{
    reportPlaying(m_restarted && !m_paused);
}

quint64 MpvEngine::expect(Reply reply)
{
    const quint64 id = m_nextReply++;
    if (reply)
        m_replies.insert(id, std::move(reply));
    return id;
}

void MpvEngine::command(const char** args, Reply reply)
{
    if (!m_mpv)
        return;
    const quint64 id = expect(std::move(reply));
    if (api.commandAsync(m_mpv.get(), id, args) < 0) {
        if (const Reply refused = m_replies.take(id))
            refused(MPV_ERROR_INVALID_PARAMETER, nullptr);
    }
}

void MpvEngine::send(Held::Kind kind, std::function<void()> operation)
{
    if (kind == Held::Open && m_loading) {
        // The item still loading, and whatever was asked of it, is replaced
        // before it ever sounds: only the settings asked meanwhile go on.
        m_held.removeIf([](const Held& held) { return held.kind != Held::Setting; });
    }
    if (m_loading) {
        m_held.append({kind, std::move(operation)});
        return;
    }
    operation();
}

void MpvEngine::sendHeld()
{
    // An open among them starts loading again and keeps the rest waiting.
    while (!m_loading && !m_held.isEmpty())
        m_held.takeFirst().operation();
}

void MpvEngine::setFlag(const char* name, bool value)
{
    if (!m_mpv)
        return;
    int flag = value ? 1 : 0;
    api.setPropertyAsync(m_mpv.get(), 0, name, MPV_FORMAT_FLAG, &flag);
}

void MpvEngine::open(const QString& url, bool play, Done done)
{
    m_entry = -1;
    m_entryStarted = false;
    m_restarted = false;
    m_lastPosition = 0;
    // The replacing load empties libmpv's playlist, appended entry and all.
    m_next.clear();
    m_nextEntry = -1;
    m_nextEntryUrl.clear();
    m_joined = false;
    ++m_generation;
    reportPlaying(false);
    reportCompleted(false);
    reportPosition(0);
    reportDuration(0);

    // One item loads at a time: a burst of opens (a held next key, a soak
    // of clicks) asks libmpv for the first and the last, not for every one.
    send(Held::Open, [this, location = url.toUtf8(), play, done = std::move(done)] {
        if (!m_mpv)
            return;
        m_loading = true;
        setFlag(kPause, !play);
        const char* args[] = {"loadfile", location.constData(), "replace", nullptr};
        command(args, [this, done](int error, const mpv_node* result) {
            m_loading = false;
            const bool replaced = std::any_of(m_held.cbegin(), m_held.cend(), [](const Held& held) {
                return held.kind == Held::Open;
            });
            if (!replaced) {
                const mpv_node* entry = mapValue(result, "playlist_entry_id");
                if (error >= 0 && entry != nullptr && entry->format == MPV_FORMAT_INT64)
                    m_entry = entry->u.int64;
                if (done)
                    done(error >= 0);
            }
            sendHeld();
            syncNext();
        });
    });
}

void MpvEngine::play()
{
    send(Held::ForItem, [this] { setFlag(kPause, false); });
}

void MpvEngine::pause()
{
    send(Held::ForItem, [this] { setFlag(kPause, true); });
}

void MpvEngine::seek(qint64 positionUs)
{
    reportCompleted(false);
    send(Held::ForItem, [this, seconds = QByteArray::number(positionUs / 1e6, 'f', 6)] {
        const char* args[] = {"seek", seconds.constData(), "absolute", nullptr};
        command(args);
    });
}

void MpvEngine::setVolume(double percent)
{
    send(Held::Setting, [this, percent]() mutable {
        if (m_mpv)
            api.setPropertyAsync(m_mpv.get(), 0, kVolume, MPV_FORMAT_DOUBLE, &percent);
    });
}

void MpvEngine::setProperty(const QString& name, const QString& value, Done done)
{
    send(Held::Setting, [this, key = name.toUtf8(), text = value.toUtf8(), done = std::move(done)] {
        if (!m_mpv)
            return;
        const char* data = text.constData();
        const quint64 id = expect([done](int error, const mpv_node*) {
            if (done)
                done(error >= 0);
        });
        if (api.setPropertyAsync(m_mpv.get(), id, key.constData(), MPV_FORMAT_STRING, &data) < 0)
            m_replies.take(id)(MPV_ERROR_INVALID_PARAMETER, nullptr);
    });
}

void MpvEngine::askDuration()
{
    // A song joined on from one of the same length changes no observed
    // value, so its length is asked for once it has loaded.
    m_joined = false;
    const quint64 id = expect([this, entry = m_entry](int error, const mpv_node* value) {
        if (entry == m_entry && error >= 0 && value != nullptr &&
            value->format == MPV_FORMAT_DOUBLE)
            reportDuration(toMicroseconds(value->u.double_));
    });
    if (api.getPropertyAsync(m_mpv.get(), id, kDuration, MPV_FORMAT_NODE) < 0)
        m_replies.remove(id);
}

void MpvEngine::setNext(const QString& url)
{
    m_next = url.toUtf8();
    syncNext();
}

bool MpvEngine::nearTheEnd() const
{
    const double length = duration() / 1e6;
    return m_entryStarted && length > 0 && m_lastPosition >= length - kNextAheadSeconds;
}

void MpvEngine::syncNext()
{
    // One change of libmpv's playlist at a time; an open in flight decides
    // what the playlist holds.
    if (!m_mpv || m_loading || m_appending)
        return;
    const bool wanted = !m_next.isEmpty() && nearTheEnd();
    if (m_nextEntry != -1 && (!wanted || m_nextEntryUrl != m_next)) {
        // The playlist holds the current entry and this one: clearing it
        // drops this one and cancels its fetch.
        const char* args[] = {"playlist-clear", nullptr};
        command(args);
        m_nextEntry = -1;
        m_nextEntryUrl.clear();
    }
    if (m_nextEntry != -1 || !wanted)
        return;
    m_appending = true;
    const char* args[] = {"loadfile", m_next.constData(), "append", nullptr};
    command(args,
            [this, url = m_next, generation = m_generation](int error, const mpv_node* result) {
                m_appending = false;
                const mpv_node* entry = mapValue(result, "playlist_entry_id");
                if (generation == m_generation && error >= 0 && entry != nullptr &&
                    entry->format == MPV_FORMAT_INT64) {
                    m_nextEntry = entry->u.int64;
                    m_nextEntryUrl = url;
                }
                syncNext();
            });
}
