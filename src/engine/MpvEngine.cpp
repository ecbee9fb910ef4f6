#include "engine/MpvEngine.h"

#include "engine/MpvApi.h"
#include "engine/MpvLibrary.h"
#include "settings/SettingRanges.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QMetaObject>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// What the engine made of libmpv's events, for diagnosis; quiet unless
// QT_LOGGING_RULES turns it on, but for its warnings.
Q_LOGGING_CATEGORY(lcEngine, "tavro.engine", QtWarningMsg)

// Every libmpv property the engine touches, named once.
constexpr const char* kPause = "pause";
constexpr const char* kTimePos = "time-pos";
constexpr const char* kDuration = "duration";
constexpr const char* kVolume = "volume";
constexpr const char* kEofReached = "eof-reached";
constexpr const char* kCacheState = "demuxer-cache-state";
constexpr const char* kPausedForCache = "paused-for-cache";
constexpr const char* kStreamPos = "stream-pos";
constexpr const char* kFileSize = "file-size";
constexpr const char* kCurrentOutput = "current-ao";
// The network layer's own messages, as against its demuxer's or decoder's,
// and the decoder's.
constexpr const char* kNetworkLog = "ffmpeg";
constexpr const char* kDecoderLogs[] = {"ffmpeg/audio", "ad"};
// The network layer's word that it fetches the body again from its start.
constexpr const char* kRetryFromStart = "https: Will reconnect at 0 ";
// The network layer's TLS part, which names itself before what failed.
constexpr const char* kTlsLog = "tls: ";

enum Observed : quint64
{
    ObservePause = 1,
    ObserveTimePos,
    ObserveDuration,
    ObserveEofReached,
    ObserveCacheState,
    ObservePausedForCache,
    ObserveCurrentOutput,
};

// After the network layer has failed once, an end of file is the song's real
// end only if the demuxer read to within this much of the announced length:
// the last frame and the tags after it (ID3v1, APEv2) are never read as sound.
constexpr qint64 kTailBytes = 4096;

constexpr int kStallCheckMs = 50;

// While nobody sees the screen, wakeups are held this long after a batch;
// libmpv keeps only the latest value of each observed property meanwhile.
// Each batch costs the GUI thread a few hundred microseconds whatever it
// holds, mostly libmpv's locking and the event loop's.
constexpr int kBatchMs = 500;
// The end of a song comes up to half a second of sound before its position
// reaches the length (what the audio output still holds), so this much of a
// song's end is never held.
constexpr qint64 kLiveEndUs = 2'000'000;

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
    // The song server is a peer we name: check who it is.
    {"tls-verify", "yes"},
    // Every song is an MP3: read each answer as one, never as a playlist
    // (libmpv's own playlist reader, or FFmpeg's HLS one, would fetch the
    // locations it lists, plain HTTP included) nor as anything else.
    {"demuxer", "lavf"},
    {"demuxer-lavf-format", "mp3"},
    // A forward seek in an MP3 otherwise reads through the stream instead of
    // making one ranged request.
    {"demuxer-lavf-o", "fflags=+fastseek"},
    // libmpv's demuxer cache holds this much ahead of and behind the position
    // (about four minutes and one minute at 128 kbit/s); the defaults of 150
    // and 50 MiB let one endless or padded song take hundreds of megabytes.
    {"demuxer-max-bytes", "4MiB"},
    {"demuxer-max-back-bytes", "1MiB"},
    // No redirect is followed: FFmpeg would follow one from HTTPS to plain
    // HTTP, and its protocol whitelist cannot tell the two apart (both run
    // over tcp). A dropped or reset connection is retried at once, after 1 s
    // and after 3 s more, with a ranged request that resumes where the song
    // stopped, but only from a server that takes ranges: from any other the
    // retry would start again at byte 0 and splice the song. A server that
    // is back within about 15 s goes unnoticed while the cache plays on;
    // a longer outage is the engine's own to wait out (see retry()).
    {"stream-lavf-o", "max_redirects=0,reconnect=1,reconnect_streamed=0,"
                      "reconnect_on_network_error=1,reconnect_delay_max=3"},
    // A server that accepts but then sends nothing counts as dropped after
    // this many seconds (and so is retried), instead of libmpv's 60.
    {"network-timeout", "10"},
    // The network layer's answers to its requests tell a redirect it refused
    // (m_redirects then resolves the song's address before libmpv opens it).
    {"msg-level", RedirectFollower::kLogLevels},
};

// Words of the network layer's errors that no wait mends: the host answered
// and said no (a missing song, a refused redirect).
constexpr const char* kRefusals[] = {"HTTP error 4", "Server returned 4", "edirect"};
constexpr const char* kHttpError = "HTTP error";
// Words of its errors when the host could not be reached or went silent.
constexpr const char* kUnreachable[] = {"Connection",    "timed out",       "unreachable",
                                        "resolve",       "Name or service", "Network",
                                        "pull function", "End of file",     "session"};
// A host that said it takes ranges and then refused one: it is asked for the
// song from its start, read through to the place.
constexpr const char* kRangeRefused = "HTTP error 416";

// The sound servers tried, in order, unless the configuration names others:
// PulseAudio, which PipeWire desktops serve too, then the ALSA device. libmpv
// would try its own PipeWire output first, whose library complains on every
// start where PipeWire is not installed, and JACK's, which is never what a
// desktop listener means.
constexpr const char* kAudioOutputs = "pulse,alsa";
constexpr const char* kNullOutput = "null";
constexpr const char* kReloadOutput = "ao-reload";

const MpvApi& api = MpvLibrary::api();

template <typename T> const T* valueOf(const mpv_event_property* property, mpv_format format)
{
    return property->format == format ? static_cast<const T*>(property->data) : nullptr;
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

// The process's resident memory: libmpv does not say how much its network
// layer has taken in, nor what its demuxer holds outside the cache.
qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> pages = statm.read(128).split(' ');
    return pages.size() > 1 ? pages.at(1).toLongLong() * sysconf(_SC_PAGESIZE) : 0;
}

qint64 toMicroseconds(double seconds)
{
    return static_cast<qint64>(std::llround(seconds * 1e6));
}

QByteArray seconds(qint64 microseconds)
{
    return QByteArray::number(double(microseconds) / 1e6, 'f', 3);
}

template <std::size_t N> bool mentionsAny(const QByteArray& text, const char* const (&words)[N])
{
    return std::any_of(std::begin(words), std::end(words),
                       [&](const char* word) { return text.contains(word); });
}

// Milliseconds on the monotonic clock, which stands still while the machine
// is suspended (a process stopped by a signal is the stall check's to see).
qint64 monotonicMs()
{
    static const QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return clock.elapsed();
}

} // namespace

void MpvEngine::HandleDeleter::operator()(mpv_handle* handle) const
{
    api.setWakeupCallback(handle, nullptr, nullptr);
    api.terminateDestroy(handle);
}

MpvEngine::MpvEngine(const Config& config, QObject* parent)
    : AudioEngine(parent), m_outage(monotonicMs),
      m_output(monotonicMs, config.audioOutput == QLatin1StringView(kNullOutput)),
      m_stall(monotonicMs), m_redirects(config.caFile)
{
    Q_ASSERT_X(MpvLibrary::isLoaded(), "MpvEngine", "MpvLibrary::load() must succeed first");
    m_stallCheck.setInterval(kStallCheckMs);
    connect(&m_stallCheck, &QTimer::timeout, this, &MpvEngine::checkStall);
    m_retry.setSingleShot(true);
    connect(&m_retry, &QTimer::timeout, this, &MpvEngine::retry);
    m_outputRetry.setSingleShot(true);
    connect(&m_outputRetry, &QTimer::timeout, this, &MpvEngine::tryOutput);
    m_wakeupHold.setSingleShot(true);
    m_wakeupHold.setInterval(kBatchMs);
    connect(&m_wakeupHold, &QTimer::timeout, this, &MpvEngine::drain);
    mpv_handle* handle = api.create();
    if (handle == nullptr) {
        m_problem = QStringLiteral("TAVRO FM cannot play music: mpv_create failed in %1.")
                        .arg(QLatin1StringView(MpvLibrary::kFileName));
        return;
    }
    m_mpv.reset(handle);

    for (const Option& option : kOptions)
        api.setOptionString(handle, option.name, option.value);
    const QByteArray outputs =
        config.audioOutput.isEmpty() ? QByteArray(kAudioOutputs) : config.audioOutput.toUtf8();
    api.setOptionString(handle, "ao", outputs.constData());
    const QString trust = m_trust.write(config.caFile);
    if (!m_trust.problem().isEmpty()) {
        m_problem = m_trust.problem();
        m_mpv.reset();
        return;
    }
    if (!trust.isEmpty())
        api.setOptionString(handle, "tls-ca-file", trust.toUtf8().constData());

    if (const int error = api.initialize(handle); error < 0) {
        m_problem = QStringLiteral("TAVRO FM cannot play music: mpv_initialize failed in %1 (%2).")
                        .arg(QLatin1StringView(MpvLibrary::kFileName),
                             QString::fromUtf8(api.errorString(error)));
        m_mpv.reset();
        return;
    }
    api.observeProperty(handle, ObservePause, kPause, MPV_FORMAT_FLAG);
    api.observeProperty(handle, ObserveTimePos, kTimePos, MPV_FORMAT_DOUBLE);
    api.observeProperty(handle, ObserveDuration, kDuration, MPV_FORMAT_DOUBLE);
    api.observeProperty(handle, ObserveEofReached, kEofReached, MPV_FORMAT_FLAG);
    api.observeProperty(handle, ObserveCacheState, kCacheState, MPV_FORMAT_NODE);
    api.observeProperty(handle, ObservePausedForCache, kPausedForCache, MPV_FORMAT_FLAG);
    api.observeProperty(handle, ObserveCurrentOutput, kCurrentOutput, MPV_FORMAT_STRING);
    // Warnings and errors of the network layer tell a cut stream from one
    // that ended, and a reconnecting source from a dead one; at the levels
    // set above.
    api.requestLogMessages(handle, "terminal-default");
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
    bool handled = false;
    for (;;) {
        const mpv_event* event = api.waitEvent(m_mpv.get(), 0);
        if (event->event_id == MPV_EVENT_NONE)
            break;
        handled = true;
        handle(*event);
    }
    holdWakeups(handled);
}

// Unseen, a playing song would wake the GUI thread some thirty times a
// second for positions nobody reads. After a batch, wakeups are not posted
// until the hold ends; a drain that finds nothing lets the next one through
// at once, so a paused player sleeps.
void MpvEngine::holdWakeups(bool handled)
{
    const bool asked = m_askedAt >= 0 && monotonicMs() - m_askedAt < kBatchMs;
    // The last moments of a song come live: a song that does not join the
    // next ends, and the next is opened, as soon as in sight.
    const bool ending = duration() > 0 && duration() - position() < kLiveEndUs;
    if (m_wakeupHold.isActive() || (m_batched && handled && !asked && !ending)) {
        m_wakePending = true;
        if (!m_wakeupHold.isActive())
            m_wakeupHold.start();
    }
}

// Lets the held wakeups through: they were never posted.
void MpvEngine::releaseWakeups()
{
    if (!m_wakeupHold.isActive())
        return;
    m_wakeupHold.stop();
    QMetaObject::invokeMethod(this, &MpvEngine::drain, Qt::QueuedConnection);
}

void MpvEngine::setBatchedReports(bool batched)
{
    m_batched = batched;
    // Seen again: the first frame shows what libmpv says now.
    if (!batched && m_wakeupHold.isActive()) {
        m_wakeupHold.stop();
        drain();
    }
}

void MpvEngine::handle(const mpv_event& event)
{
    switch (event.event_id) {
    case MPV_EVENT_COMMAND_REPLY:
    case MPV_EVENT_SET_PROPERTY_REPLY:
    case MPV_EVENT_GET_PROPERTY_REPLY: {
        const Reply reply = m_replies.take(event.reply_userdata);
        if (reply) {
            const mpv_node* result = nullptr;
            if (event.event_id == MPV_EVENT_COMMAND_REPLY)
                result = &static_cast<mpv_event_command*>(event.data)->result;
            else if (event.event_id == MPV_EVENT_GET_PROPERTY_REPLY)
                result = valueOf<mpv_node>(static_cast<mpv_event_property*>(event.data),
                                           MPV_FORMAT_NODE);
            reply(event.error, result);
        }
        break;
    }
    case MPV_EVENT_START_FILE:
        if (static_cast<mpv_event_start_file*>(event.data)->playlist_entry_id == m_entry) {
            m_entryStarted = true;
            m_stall.reset();
        }
        break;
    case MPV_EVENT_LOG_MESSAGE:
        onLogMessage(event);
        break;
    case MPV_EVENT_FILE_LOADED:
        if (m_joiner.takeLengthToAsk())
            askDuration();
        break;
    case MPV_EVENT_PLAYBACK_RESTART:
        if (m_entryStarted) {
            m_restarted = true;
            m_seekingTo = -1;
            m_heard = true;
            m_tlsFaultTold = false;
            m_stall.positionMoved();
            // A seek moves the stream's position: count from here.
            forgetBytesRead();
            if (waitingForHost())
                endWaiting("resumed");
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
        m_stall.positionMoved();
        updatePlaying();
        break;
    case ObserveTimePos:
        // A replaced item may still report its position: wait for the new one.
        // Played into no output, the song is not heard: it stays where it was.
        if (hasValue && m_entryStarted) {
            m_stall.positionMoved();
            if (m_output.heard())
                reportPosition(toMicroseconds(*static_cast<double*>(property->data)));
            syncNext();
        }
        break;
    case ObserveDuration:
        if (hasValue && m_entryStarted)
            reportDuration(toMicroseconds(*static_cast<double*>(property->data)));
        break;
    case ObserveEofReached:
        // The song rests at its end until a seek restarts it or another opens.
        // Reached unheard, it is taken up where it was held once heard again.
        if (hasValue && *static_cast<int*>(property->data) != 0 && m_entryStarted &&
            !holdingForOutput()) {
            m_restarted = false;
            updatePlaying();
            onEnd();
        }
        break;
    case ObserveCacheState:
        if (m_entryStarted) {
            onCacheState(valueOf<mpv_node>(property, MPV_FORMAT_NODE));
            syncNext();
        }
        break;
    case ObservePausedForCache:
        m_pausedForCache = hasValue && *static_cast<int*>(property->data) != 0;
        m_stall.positionMoved();
        break;
    case ObserveCurrentOutput:
        onOutput(hasValue ? QByteArray(*static_cast<char**>(property->data)) : QByteArray());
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
    if (end->reason == MPV_END_FILE_REASON_STOP) {
        // Stopped on purpose, before its load was even answered.
        m_entryStarted = false;
        m_restarted = false;
        updatePlaying();
        return;
    }
    // Once the item is gone, what it read can no longer be asked: after a
    // network failure its end is taken for a cut.
    const bool whole =
        end->reason == MPV_END_FILE_REASON_EOF && end->error == 0 && !m_transportFault;
    qCInfo(lcEngine) << "entry" << m_entry << "ended" << (whole ? "whole" : "cut") << "- reason"
                     << end->reason << "error" << api.errorString(end->error) << "transport fault"
                     << m_transportFault;
    if (whole && !m_joiner.announced().isEmpty()) {
        joinNext();
        return;
    }
    // libmpv goes on to an appended entry; a cut song is no reason to.
    if (m_joiner.hasAppended())
        stopItem();
    m_entryStarted = false;
    m_restarted = false;
    updateStallCheck();
    const auto fail = [this] {
        interrupt(retryable() ? Interruption::Cut : Interruption::Failed,
                  "it could not be fetched");
    };
    if (whole) {
        updatePlaying();
        reportCompleted(true);
    } else if (waitingForHost()) {
        // A try that failed: the next one is already due.
        m_dropped = true;
    } else if (!m_heard) {
        // Why it never sounded may be told by log lines queued behind the end
        // (libmpv hands out its events first): a refused redirect opens it
        // where its address leads instead.
        QMetaObject::invokeMethod(
            this,
            [this, fail, loads = m_loads] {
                if (loads == m_loads)
                    fail();
            },
            Qt::QueuedConnection);
    } else {
        fail();
    }
}

// libmpv has gone on from a song that ended whole to the entry after it,
// normally the one appended for the next song. The new song sounds on from
// the old one: playing stays as it is, and the new song's own reports count
// from its start event on.
void MpvEngine::joinNext()
{
    const NextSongJoiner::Join join = m_joiner.join();
    forgetReceived();
    m_entryStarted = false;
    m_takenUp = false;
    updateStallCheck();
    m_location = join.song;
    m_seekingTo = -1;
    m_heard = false;
    m_rangesRefused = false;
    if (join.entry != NextSongJoiner::kNone) {
        qCDebug(lcEngine) << "joined the next song as entry" << join.entry << join.song;
        m_entry = join.entry;
    } else {
        // It went on to an entry that was being replaced as the song ended:
        // the song that should follow takes its place, after a short silence.
        qCDebug(lcEngine) << "the next song was not appended in time; opening" << join.song;
        m_entry = -1;
        load(join.song, true);
    }
    reportJoin();
}

void MpvEngine::onLogMessage(const mpv_event& event)
{
    const auto* message = static_cast<mpv_event_log_message*>(event.data);
    onRedirectSign(m_redirects.read(message->prefix, message->text));
    // The finer lines are only for the redirect follower.
    if (!m_entryStarted || message->log_level > MPV_LOG_LEVEL_WARN)
        return;
    const bool error = message->log_level <= MPV_LOG_LEVEL_ERROR;
    if (qstrcmp(message->prefix, kNetworkLog) == 0) {
        m_stall.networkTrouble();
        // A retry from the first byte fetches the body whole again: the
        // failure before it (often the teardown of the song just replaced,
        // whose messages trail in) leaves nothing missing or spliced.
        if (qstrncmp(message->text, kRetryFromStart, qstrlen(kRetryFromStart)) == 0)
            m_transportFault = false;
        else
            m_transportFault = m_transportFault || error;
        // FFmpeg gives a host's refusal (HTTP error 404) as a warning, among
        // warnings that only tell of its retries.
        const QByteArray text = QByteArray(message->text).trimmed();
        if (error || text.contains(kHttpError))
            m_lastFault = text;
        qCInfo(lcEngine).noquote() << (error ? "transport fault:" : "transport warning:")
                                   << QByteArray(message->text).trimmed();
        // A certificate that fails is a fault of the host or the deployment
        // that no wait mends: said without debug logging, once until a song
        // sounds again.
        if (error && !m_tlsFaultTold && qstrncmp(message->text, kTlsLog, qstrlen(kTlsLog)) == 0) {
            m_tlsFaultTold = true;
            qCWarning(lcEngine).noquote()
                << "the song host" << QUrl(QString::fromUtf8(m_location)).host()
                << "failed TLS:" << text.mid(qstrlen(kTlsLog));
        }
        if (error && m_lastFault.contains(kRangeRefused))
            m_rangesRefused = true;
    }
    for (const char* decoder : kDecoderLogs) {
        if (error && qstrcmp(message->prefix, decoder) == 0)
            m_stall.decoderFailed();
    }
}

void MpvEngine::onCacheState(const mpv_node* state)
{
    const auto flag = [state](const char* key) {
        const mpv_node* value = mapValue(state, key);
        return value != nullptr && value->format == MPV_FORMAT_FLAG && value->u.flag != 0;
    };
    const mpv_node* end = mapValue(state, "cache-end");
    const double cacheEnd =
        end != nullptr && end->format == MPV_FORMAT_DOUBLE ? end->u.double_ : -1;
    if (cacheEnd != m_cacheEnd) {
        m_cacheEnd = cacheEnd;
        m_stall.dataArrived();
        forgetBytesRead();
    }
    m_demuxerBusy = state != nullptr && !flag("idle") && !flag("eof");
    const bool receivedAll = flag("eof");
    if (receivedAll && !m_receivedAll && m_transportFault) {
        // A fault the network layer recovered from (a ranged resume) leaves
        // the song whole: once that is known, it joins the next one as any.
        checkReadWhole("was read to its end after a transport fault", [this] {
            m_transportFault = false;
            syncNext();
        });
    }
    m_receivedAll = receivedAll;
    updateStallCheck();
}

// libmpv reports the end of what it received as an end of file, whether the
// server finished the body or dropped it. A body that arrived without the
// network layer failing is complete, whatever the song's estimated length
// (estimates of VBR songs without a header are far off); after a failure,
// only a body read to within its last frame of the announced length is (the
// server took a ranged request and the song resumed). A chunked body that
// failed has no announced length and never counts.
void MpvEngine::onEnd()
{
    // A song taken up again after a cut ends only when read to its end: its
    // fault may be told after the end of what it received.
    // So does a song whose host redirects: its signed location may expire.
    if (!m_transportFault && !m_takenUp && !m_redirects.redirects(m_location)) {
        qCDebug(lcEngine) << "entry" << m_entry << "reached its end, received whole";
        reportCompleted(true);
        return;
    }
    checkReadWhole(
        "reached its end after a transport fault", [this] { reportCompleted(true); },
        [this] { interrupt(Interruption::Cut, "its host stopped sending it"); });
}

void MpvEngine::checkReadWhole(const char* when, std::function<void()> whole,
                               std::function<void()> short_)
{
    // Gone stale with a seek, an open or a cut; two checks may be under way.
    const quint64 check = m_endCheck;
    const auto bytes = [](const mpv_node* value) {
        return value != nullptr && value->format == MPV_FORMAT_INT64 ? value->u.int64 : -1;
    };
    ask(kFileSize, [=, this](const mpv_node* sizeValue) {
        ask(kStreamPos, [=, this, size = bytes(sizeValue)](const mpv_node* read) {
            if (check != m_endCheck || !m_entryStarted)
                return;
            const bool readWhole = size > 0 && bytes(read) >= 0 && size - bytes(read) <= kTailBytes;
            qCInfo(lcEngine) << "entry" << m_entry << when << "-" << bytes(read) << "of" << size
                             << "bytes read:" << (readWhole ? "whole" : "not taken as whole");
            if (readWhole)
                whole();
            else if (short_)
                short_();
        });
    });
}

// Asks libmpv for a property without waiting; then runs with its value, or
// with none when it has none.
void MpvEngine::ask(const char* name, std::function<void(const mpv_node* value)> then)
{
    if (!m_mpv)
        return;
    const quint64 id = expect([then = std::move(then)](int error, const mpv_node* value) {
        then(error >= 0 ? value : nullptr);
    });
    if (api.getPropertyAsync(m_mpv.get(), id, name, MPV_FORMAT_NODE) < 0)
        m_replies.remove(id);
}

void MpvEngine::askDuration()
{
    ask(kDuration, [this, entry = m_entry](const mpv_node* value) {
        if (entry == m_entry && value != nullptr && value->format == MPV_FORMAT_DOUBLE)
            reportDuration(toMicroseconds(value->u.double_));
    });
}

// The check runs only while the song could stall: it plays, and not all of
// it is in the cache yet (a body that ended after a fault may be short). A
// paused or wholly received song wakes nobody.
void MpvEngine::updateStallCheck()
{
    const bool possible =
        m_entryStarted && m_restarted && !m_paused && (!m_receivedAll || m_transportFault);
    if (possible == m_stallCheck.isActive())
        return;
    qCDebug(lcEngine) << "stall check" << (possible ? "on" : "off") << "- started" << m_entryStarted
                      << "sounding" << m_restarted << "paused" << m_paused << "received all"
                      << m_receivedAll << "transport fault" << m_transportFault;
    if (possible) {
        m_stall.positionMoved();
        m_stallCheck.start();
    } else {
        m_stallCheck.stop();
    }
}

void MpvEngine::checkStall()
{
    StallDetector::Situation situation;
    situation.restarted = m_restarted;
    situation.paused = m_paused;
    situation.pausedForCache = m_pausedForCache;
    situation.demuxerBusy = m_demuxerBusy;
    if (m_demuxerBusy && m_restarted)
        askBytesRead();
    situation.readStuck = m_bytesAtData >= 0 && m_bytesRead == m_bytesAtData;
    if (m_demuxerBusy && situation.readStuck)
        situation.residentGrowth = residentBytes() - m_residentAtBase;
    const StallDetector::Verdict verdict = m_stall.check(situation);
    if (m_stall.lastGapMs() > 0)
        qCInfo(lcEngine) << "the process was stopped for" << m_stall.lastGapMs() / 1000.0
                         << "s; the stall check does not count it";
    switch (verdict) {
    case StallDetector::Verdict::Fine:
        break;
    case StallDetector::Verdict::Frozen:
        interrupt(Interruption::Cut, "the position stands still and no data comes");
        break;
    case StallDetector::Verdict::Junk:
        interrupt(Interruption::Failed, "memory grows while no sound comes in");
        break;
    case StallDetector::Verdict::Undecodable:
        interrupt(Interruption::Failed, "the decoder keeps failing");
        break;
    }
}

void MpvEngine::stopItem()
{
    m_entry = -1;
    m_entryStarted = false;
    m_restarted = false;
    updateStallCheck();
    // Stopping empties libmpv's playlist: nothing appended plays on. With
    // nothing loaded its audio output is released, so a wait costs nothing.
    m_joiner.playlistEmptied();
    command({{"name", "stop"}});
}

void MpvEngine::interrupt(Interruption why, const char* what)
{
    ++m_endCheck;
    stopItem();
    m_dropped = true;
    qCInfo(lcEngine).noquote() << "song" << m_location << "stopped at" << seconds(position())
                               << "s:" << what;
    if (why == Interruption::Cut && m_wanted) {
        beginWaiting();
        return;
    }
    m_wanted = false;
    updatePlaying();
    emit interrupted(why);
}

// A host that stopped answering may come back; one that answered no, or
// whose certificate failed before the song was ever heard, will not.
bool MpvEngine::retryable() const
{
    if (m_lastFault.contains(kRangeRefused))
        return true;
    // A signed location that expired: its address leads to a fresh one.
    if (m_redirects.redirects(m_location) && RedirectFollower::expired(m_lastFault))
        return true;
    if (mentionsAny(m_lastFault, kRefusals))
        return false;
    if (m_heard)
        return true;
    // Never heard: only a host that could not be reached is waited for; a
    // body that is no song (a playlist) or a certificate that fails is not.
    return mentionsAny(m_lastFault, kUnreachable);
}

void MpvEngine::beginWaiting()
{
    m_outage.begin();
    qCInfo(lcEngine).noquote() << "waiting for the host of" << m_location << "to answer again";
    setWaitingForHost(true);
    updatePlaying();
    emit interrupted(Interruption::Cut);
    scheduleRetry();
}

// The listener asks for a song that stopped short: it waits for its host
// from now on, the first try at once.
void MpvEngine::waitAgain()
{
    qCInfo(lcEngine).noquote() << "play: opening" << m_location << "again at" << seconds(position())
                               << "s";
    m_outage.beginAfresh();
    setWaitingForHost(true);
    updatePlaying();
    m_retry.start(0);
}

void MpvEngine::endWaiting(const char* how)
{
    m_retry.stop();
    m_outage.end();
    qCInfo(lcEngine).noquote() << how << "at" << seconds(position()) << "s after waiting"
                               << m_outage.elapsedMs() / 1000.0 << "s and" << m_outage.tries()
                               << "tries";
    setWaitingForHost(false);
}

void MpvEngine::scheduleRetry()
{
    const std::optional<qint64> delay = m_outage.nextDelayMs();
    if (!delay) {
        endWaiting("gave up");
        stopItem();
        m_wanted = false;
        updatePlaying();
        emit interrupted(Interruption::GaveUp);
        return;
    }
    m_retry.start(int(*delay));
}

void MpvEngine::retry()
{
    // A try its host is answering goes on until it sounds or fails: over a
    // slow link, taking a song up again can take longer than the pace.
    if (!m_dropped && m_outage.tryAnswered()) {
        scheduleRetry();
        return;
    }
    m_outage.tried();
    qCInfo(lcEngine).noquote() << "try" << m_outage.tries() << "after waiting"
                               << m_outage.elapsedMs() / 1000.0 << "s for" << m_location;
    reopen();
    scheduleRetry();
}

void MpvEngine::reopen()
{
    // A seek cut short (its range refused, its signed location expired)
    // still says where the listener wants to be.
    const qint64 at = m_seekingTo >= 0 ? m_seekingTo : position();
    forgetItem();
    m_takenUp = true;
    const bool readThrough = m_rangesRefused || m_outage.readsThrough();
    load(m_location, playable(), {}, at, readThrough);
}

void MpvEngine::onRedirectSign(const RedirectFollower::Sign& sign)
{
    switch (sign.kind) {
    case RedirectFollower::Sign::Refused:
        // libmpv refused the song's first redirect: its host is known to
        // redirect from now on, and the song opens where its address leads.
        if (sign.location == m_location && !m_loading && !m_heard) {
            qCInfo(lcEngine).noquote() << "opening" << m_location << "where it leads";
            reopen();
        }
        break;
    case RedirectFollower::Sign::Expired:
        // The signed location stopped being honoured: the song is taken up
        // again from where its address leads now (at once when wanted, else
        // at play), the one way any song stopped short is.
        if (m_entryStarted && !m_loading && m_redirects.redirects(m_location))
            interrupt(Interruption::Cut, "its signed location expired");
        break;
    case RedirectFollower::Sign::Answered:
        // What trails in from an item stopped before the try answers no try.
        if (m_entryStarted)
            m_outage.answered();
        break;
    case RedirectFollower::Sign::None:
        break;
    }
}

// How far the demuxer has read the stream, in bytes: the first answer after
// it last took in sound is the base that later answers are measured from, and
// the process's growth is counted from that answer too, so what a song's
// start costs (decoder, audio output) is never taken for junk piling up.
void MpvEngine::askBytesRead()
{
    if (m_askingBytes)
        return;
    m_askingBytes = true;
    ask(kStreamPos, [this, epoch = m_bytesEpoch](const mpv_node* value) {
        m_askingBytes = false;
        if (epoch != m_bytesEpoch || value == nullptr || value->format != MPV_FORMAT_INT64)
            return;
        m_bytesRead = value->u.int64;
        if (m_bytesAtData < 0) {
            m_bytesAtData = m_bytesRead;
            m_residentAtBase = residentBytes();
        }
    });
}

void MpvEngine::forgetBytesRead()
{
    ++m_bytesEpoch;
    m_bytesRead = -1;
    m_bytesAtData = -1;
}

void MpvEngine::forgetReceived()
{
    m_transportFault = false;
    m_lastFault.clear();
    m_stall.reset();
    forgetBytesRead();
    m_cacheEnd = -1;
    m_demuxerBusy = false;
    m_receivedAll = false;
    ++m_endCheck;
}

void MpvEngine::forgetItem()
{
    m_seekingTo = -1;
    m_dropped = false;
    m_takenUp = false;
    m_entry = -1;
    m_entryStarted = false;
    m_restarted = false;
    forgetReceived();
    updateStallCheck();
    // The replacing load empties libmpv's playlist, appended entry and all.
    m_joiner.playlistEmptied();
}

void MpvEngine::setWaitingForHost(bool waiting)
{
    m_waitingForHost = waiting;
    updateWaiting();
}

void MpvEngine::updateWaiting()
{
    reportWaiting(m_waitingForHost || holdingForOutput());
}

void MpvEngine::onOutput(const QByteArray& name)
{
    qCDebug(lcEngine) << "sound output" << (name.isEmpty() ? QByteArray("none") : name);
    switch (m_output.reported(name)) {
    case AudioOutputWait::Change::None:
        break;
    case AudioOutputWait::Change::Lost:
        qCInfo(lcEngine).noquote()
            << "the sound output is gone:" << m_location << "held at" << seconds(position()) << "s";
        // libmpv played on a moment into nothing before this: it waits where
        // the song was last heard.
        if (holdingForOutput() && !m_dropped)
            seek(position());
        holdForOutput(m_output.nextDelayMs());
        break;
    case AudioOutputWait::Change::Back:
        m_outputRetry.stop();
        qCInfo(lcEngine).noquote()
            << "the sound output came back (" + name + ") after" << m_output.elapsedMs() / 1000.0
            << "s and" << m_output.tries() << "tries";
        if (!m_dropped && m_wanted)
            send(Held::ForItem, [this] { setFlag(kPause, false); });
        updateWaiting();
        updatePlaying();
        break;
    }
}

void MpvEngine::holdForOutput(qint64 firstTryMs)
{
    if (!holdingForOutput())
        return;
    send(Held::ForItem, [this] { setFlag(kPause, true); });
    updateWaiting();
    updatePlaying();
    if (firstTryMs == 0 || !m_outputRetry.isActive())
        m_outputRetry.start(int(firstTryMs));
}

void MpvEngine::tryOutput()
{
    if (!holdingForOutput())
        return;
    m_output.tried();
    qCDebug(lcEngine) << "reopening the sound output, try" << m_output.tries();
    command({{"name", kReloadOutput}});
    m_outputRetry.start(int(m_output.nextDelayMs()));
}

void MpvEngine::updatePlaying()
{
    reportPlaying(waiting() || (m_restarted && !m_paused));
    updateStallCheck();
}

quint64 MpvEngine::expect(Reply reply)
{
    const quint64 id = m_nextReply++;
    if (reply)
        m_replies.insert(id, std::move(reply));
    return id;
}

void MpvEngine::command(std::initializer_list<Argument> arguments, Reply reply)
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
    if (api.commandNodeAsync(m_mpv.get(), id, &node) < 0) {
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
    perform(operation);
}

// What the listener asks for is answered and echoed at once, batched or not.
// The engine's own asks (how far the stream was read, the next song's append)
// wait for the next batch like any report.
void MpvEngine::perform(const std::function<void()>& operation)
{
    m_askedAt = monotonicMs();
    releaseWakeups();
    operation();
}

bool MpvEngine::openHeld() const
{
    return std::any_of(m_held.cbegin(), m_held.cend(),
                       [](const Held& held) { return held.kind == Held::Open; });
}

void MpvEngine::sendHeld()
{
    // An open among them starts loading again and keeps the rest waiting.
    while (!m_loading && !m_held.isEmpty())
        perform(m_held.takeFirst().operation);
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
    qCDebug(lcEngine) << "open" << url << (play ? "playing" : "paused");
    if (waitingForHost())
        endWaiting("left for another song");
    m_outage.forgetResumed();
    m_rangesRefused = false;
    m_location = url.toUtf8();
    m_wanted = play;
    m_heard = false;
    m_joiner.forgetAnnounced();
    forgetItem();
    reportPlaying(false);
    reportCompleted(false);
    reportPosition(0);
    reportDuration(0);
    load(m_location, playable(), std::move(done));
    holdForOutput(0);
}

void MpvEngine::load(const QByteArray& location, bool play, Done done, qint64 startUs,
                     bool readThrough)
{
    ++m_loads;
    // One item loads at a time: a burst of opens (a held next key, a soak
    // of clicks) asks libmpv for the first and the last, not for every one.
    send(Held::Open, [this, location, play, startUs, readThrough, done = std::move(done)] {
        if (!m_mpv)
            return;
        m_loading = true;
        setFlag(kPause, !play);
        m_redirects.locate(RedirectFollower::Current, location,
                           [this, done, startUs, readThrough](const QByteArray& found) {
                               loadFile(found, done, startUs, readThrough);
                           });
    });
}

// Hands libmpv the location of the item being loaded once it is known: at
// once for an address whose host does not redirect.
void MpvEngine::loadFile(const QByteArray& location, const Done& done, qint64 startUs,
                         bool readThrough)
{
    if (location.isEmpty()) {
        // Refused (logged), or its host could not be asked.
        m_loading = false;
        if (!openHeld()) {
            if (waitingForHost())
                m_dropped = true; // a failed try: the next one is due
            else
                interrupt(Interruption::Failed, "its address could not be followed");
            if (done)
                done(false);
        }
        sendHeld();
        return;
    }
    // Taken up again where it was heard: one ranged request (fastseek), or
    // from a host that takes no ranges, a read through to there rather than
    // the song again from its start.
    QByteArray start = "start=" + seconds(startUs);
    if (startUs > 0)
        start += ",force-seekable=yes";
    if (startUs > 0 && readThrough)
        start += ",stream-lavf-o-append=seekable=0";
    command({{"name", "loadfile"}, {"url", location}, {"flags", "replace"}, {"options", start}},
            [this, done](int error, const mpv_node* result) {
                m_loading = false;
                if (!openHeld()) {
                    const mpv_node* entry = mapValue(result, "playlist_entry_id");
                    if (error >= 0 && entry != nullptr && entry->format == MPV_FORMAT_INT64)
                        m_entry = entry->u.int64;
                    if (done)
                        done(error >= 0);
                }
                sendHeld();
                syncNext();
            });
}

void MpvEngine::play()
{
    m_wanted = true;
    holdForOutput(0);
    if (waitingForHost()) {
        // The listener will not wait for the pace of the tries.
        m_retry.start(0);
        return;
    }
    if (m_dropped) {
        waitAgain();
        return;
    }
    if (!m_output.gone())
        send(Held::ForItem, [this] { setFlag(kPause, false); });
}

void MpvEngine::pause()
{
    m_wanted = false;
    // No more tries for an output: the song is held paused where it was heard.
    m_outputRetry.stop();
    updateWaiting();
    updatePlaying();
    if (waitingForHost()) {
        // No more tries: the song stays where it was heard until play.
        endWaiting("paused");
        stopItem();
        m_dropped = true;
        updatePlaying();
        return;
    }
    send(Held::ForItem, [this] { setFlag(kPause, true); });
}

void MpvEngine::seek(qint64 positionUs)
{
    ++m_endCheck;
    forgetBytesRead();
    reportCompleted(false);
    // Unheard, libmpv's position is not shown: this is where the song is
    // taken up once heard again.
    if (m_output.gone())
        reportPosition(positionUs);
    if (m_dropped) {
        // Nothing is loaded: the song is taken up again from there.
        reportPosition(positionUs);
        if (waitingForHost())
            m_retry.start(0);
        return;
    }
    m_seekingTo = positionUs;
    send(Held::ForItem, [this, seconds = QByteArray::number(positionUs / 1e6, 'f', 6)] {
        command({{"name", "seek"}, {"target", seconds}, {"flags", "absolute"}});
    });
}

void MpvEngine::setVolume(double percent)
{
    send(Held::Setting, [this, percent]() mutable {
        if (m_mpv)
            api.setPropertyAsync(m_mpv.get(), 0, kVolume, MPV_FORMAT_DOUBLE, &percent);
    });
}

QString MpvEngine::bassFilter(int level)
{
    const int gain = kBassGains.at(clampedBass(level));
    return gain == 0 ? QString() : QStringLiteral("bass=g=%1:f=140:w=0.5").arg(gain);
}

void MpvEngine::setBassBoost(int level, Done done)
{
    setEngineProperty(QStringLiteral("af"), bassFilter(level), std::move(done));
}

void MpvEngine::setEngineProperty(const QString& name, const QString& value, Done done)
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

void MpvEngine::setNext(const QString& url)
{
    m_joiner.announce(url.toUtf8());
    syncNext();
}

void MpvEngine::syncNext()
{
    if (!m_mpv)
        return;
    NextSongJoiner::Observation now;
    now.loading = m_loading;
    now.started = m_entryStarted;
    now.receivedAll = m_receivedAll;
    now.transportFault = m_transportFault;
    now.cacheEndSeconds = m_cacheEnd;
    now.positionSeconds = double(position()) / 1e6;
    const NextSongJoiner::Change change = m_joiner.decide(now);
    if (change.drop != NextSongJoiner::kNone) {
        // The playlist holds the current entry and this one: clearing it
        // drops this one and cancels its fetch.
        qCDebug(lcEngine) << "dropping the appended entry" << change.drop;
        command({{"name", "playlist-clear"}});
    }
    if (change.append)
        appendNext(*change.append);
}

void MpvEngine::appendNext(const NextSongJoiner::Append& append)
{
    m_redirects.locate(
        RedirectFollower::Next, append.song, [this, append](const QByteArray& location) {
            if (!m_joiner.located(append, location))
                return;
            qCDebug(lcEngine) << "appending the next song" << append.song << "from" << location;
            command({{"name", "loadfile"}, {"url", location}, {"flags", "append"}},
                    [this, append](int error, const mpv_node* result) {
                        const mpv_node* entry = mapValue(result, "playlist_entry_id");
                        if (error >= 0 && entry != nullptr && entry->format == MPV_FORMAT_INT64) {
                            m_joiner.appended(append, entry->u.int64);
                            qCDebug(lcEngine)
                                << "appended the next song as entry" << entry->u.int64;
                        } else {
                            m_joiner.appended(append, std::nullopt);
                        }
                        syncNext();
                    });
        });
}
