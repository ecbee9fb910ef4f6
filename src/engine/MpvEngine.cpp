#include "engine/MpvEngine.h"

#include "engine/MpvApi.h"
#include "engine/MpvLibrary.h"
#include "settings/SettingRanges.h"
#include "stream/HttpsPolicy.h"
#include "stream/MonotonicClock.h"
#include "stream/SongReader.h"
#include "stream/StreamBuffer.h"

#include <QLoggingCategory>
#include <QMetaObject>
#include <QUrl>

#include <algorithm>
#include <cmath>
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
constexpr const char* kCurrentOutput = "current-ao";
// The decoder's modules: errors there, one after another, are noise.
constexpr const char* kDecoderLogs[] = {"ffmpeg/audio", "ad"};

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

constexpr int kJunkCheckMs = 100;

// The end of a song comes up to half a second of sound before its position
// reaches the length (what the audio output still holds), so this much of a
// song's end is never held.
constexpr qint64 kLiveEndUs = 2'000'000;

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

qint64 toMicroseconds(double seconds)
{
    return static_cast<qint64>(std::llround(seconds * 1e6));
}

QByteArray seconds(qint64 microseconds)
{
    return QByteArray::number(double(microseconds) / 1e6, 'f', 3);
}

QUrl addressOf(const QByteArray& location)
{
    return QUrl(QString::fromUtf8(location));
}

} // namespace

MpvEngine::MpvEngine(const Config& config, QObject* parent)
    : AudioEngine(parent), m_network(config.caFile),
      m_client([this](const mpv_event& event) { handle(event); }),
      m_output(monotonicMs, config.audioOutput == QLatin1StringView(kNullOutput)),
      m_junk(monotonicMs)
{
    Q_ASSERT_X(MpvLibrary::isLoaded(), "MpvEngine", "MpvLibrary::load() must succeed first");
    m_junkCheck.setInterval(kJunkCheckMs);
    connect(&m_junkCheck, &QTimer::timeout, this, &MpvEngine::checkJunk);
    m_outputRetry.setSingleShot(true);
    connect(&m_outputRetry, &QTimer::timeout, this, &MpvEngine::tryOutput);
    // The last moments of a song come live: a song that does not join the
    // next ends, and the next is opened, as soon as in sight.
    m_client.setLive([this] { return duration() > 0 && duration() - position() < kLiveEndUs; });
    // Without it no song would ever play, and the failure would look like a
    // host that is down: a deployment fault is said at start-up instead.
    m_problem = HttpsPolicy::trustProblem(config.caFile);
    if (!m_problem.isEmpty())
        return;
    m_problem = m_client.start(config.audioOutput.isEmpty() ? QByteArray(kAudioOutputs)
                                                            : config.audioOutput.toUtf8(),
                               m_streams);
    m_client.observe(ObservePause, kPause, MPV_FORMAT_FLAG);
    m_client.observe(ObserveTimePos, kTimePos, MPV_FORMAT_DOUBLE);
    m_client.observe(ObserveDuration, kDuration, MPV_FORMAT_DOUBLE);
    m_client.observe(ObserveEofReached, kEofReached, MPV_FORMAT_FLAG);
    m_client.observe(ObserveCacheState, kCacheState, MPV_FORMAT_NODE);
    m_client.observe(ObservePausedForCache, kPausedForCache, MPV_FORMAT_FLAG);
    m_client.observe(ObserveCurrentOutput, kCurrentOutput, MPV_FORMAT_STRING);
}

// A stream libmpv is opening waits for its reader, which only dropping the
// reader ends: the readers go before libmpv, whose end waits for every
// stream to close.
MpvEngine::~MpvEngine()
{
    drop(m_song);
    drop(m_next);
    m_client.stop();
}

void MpvEngine::setReportPace(ReportPace pace)
{
    m_client.setPace(pace);
}

void MpvEngine::deliverReports()
{
    m_client.deliverHeld();
}

void MpvEngine::handle(const mpv_event& event)
{
    switch (event.event_id) {
    case MPV_EVENT_START_FILE:
        if (static_cast<mpv_event_start_file*>(event.data)->playlist_entry_id == m_entry) {
            m_entryStarted = true;
            m_junk.reset();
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
            m_tlsFaultTold = false;
            updateWaiting();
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
        // Played into no output, the song is not heard: it stays where it was.
        if (hasValue && m_entryStarted) {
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
        updateWaiting();
        updatePlaying();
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
    const bool whole = end->reason == MPV_END_FILE_REASON_EOF && end->error == 0 && m_song.reader &&
                       m_song.reader->buffer()->receivedAll();
    qCInfo(lcEngine) << "entry" << m_entry << "ended" << (whole ? "whole" : "short") << "- reason"
                     << end->reason << "error" << api.errorString(end->error);
    if (whole && !m_joiner.announced().isEmpty()) {
        joinNext();
        return;
    }
    m_entryStarted = false;
    m_restarted = false;
    updateJunkCheck();
    // libmpv goes on to an appended entry; a song that ended short is no
    // reason to. Its reader stays, to say why it ended.
    if (m_joiner.hasAppended()) {
        m_entry = -1;
        stopPlaylist();
    }
    if (whole) {
        updatePlaying();
        reportCompleted(true);
    } else if (!readerFailed()) {
        // What libmpv was given is no song it can play (a playlist, a page).
        interrupt(Interruption::Failed, "libmpv could not play it");
    }
}

// libmpv has gone on from a song that ended whole to the entry after it,
// the one appended for the next song. The new song sounds on from the old
// one: playing stays as it is, and the new song's own reports count from
// its start event on.
void MpvEngine::joinNext()
{
    const NextSongJoiner::Join join = m_joiner.join();
    m_entryStarted = false;
    m_seekingTo = -1;
    forgetReceived();
    m_location = join.song;
    drop(m_song);
    if (join.entry != NextSongJoiner::kNone && m_next.reader) {
        qCDebug(lcEngine) << "joined the next song as entry" << join.entry << join.song;
        m_entry = join.entry;
        m_song = std::move(m_next);
        m_next = {};
        m_song.reader->holdTries(!m_wanted);
        if (const auto failure = m_song.reader->failure())
            onReaderFailed(m_song.reader.get(), *failure, m_song.reader->failureReason());
    } else {
        // It went on to an entry that was being replaced as the song ended:
        // the song that should follow takes its place, after a short silence.
        qCDebug(lcEngine) << "the next song was not appended in time; opening" << join.song;
        load(join.song, true);
    }
    reportJoin();
    updateWaiting();
}

void MpvEngine::onLogMessage(const mpv_event& event)
{
    const auto* message = static_cast<mpv_event_log_message*>(event.data);
    qCInfo(lcEngine).noquote() << "libmpv:" << message->prefix
                               << QByteArray(message->text).trimmed();
    if (!m_entryStarted)
        return;
    for (const char* decoder : kDecoderLogs) {
        if (qstrcmp(message->prefix, decoder) == 0)
            m_junk.decoderFailed();
    }
}

void MpvEngine::onCacheState(const mpv_node* state)
{
    const mpv_node* end = mapValue(state, "cache-end");
    const double cacheEnd =
        end != nullptr && end->format == MPV_FORMAT_DOUBLE ? end->u.double_ : -1;
    if (cacheEnd != m_cacheEnd && m_song.reader) {
        m_cacheEnd = cacheEnd;
        m_junk.soundArrived(m_song.reader->buffer()->delivered());
        updateWaiting();
    }
    const mpv_node* eof = mapValue(state, "eof");
    m_receivedAll = eof != nullptr && eof->format == MPV_FORMAT_FLAG && eof->u.flag != 0 &&
                    m_song.reader && m_song.reader->buffer()->receivedAll();
    updateJunkCheck();
}

void MpvEngine::onEnd()
{
    if (m_song.reader && m_song.reader->buffer()->receivedAll()) {
        qCDebug(lcEngine) << "entry" << m_entry << "reached its end, received whole";
        reportCompleted(true);
    } else if (!readerFailed()) {
        interrupt(Interruption::Failed, "libmpv ended it short of what was received");
    }
}

MpvEngine::Song MpvEngine::read(const QByteArray& location)
{
    Song song;
    song.reader = std::make_unique<SongReader>(m_network, addressOf(location));
    song.stream = m_streams.offer(song.reader->buffer());
    const SongReader* reader = song.reader.get();
    connect(reader, &SongReader::waiting, this, [this, reader] { onReaderWaiting(reader); });
    connect(reader, &SongReader::failed, this,
            [this, reader](SongFetcher::Failure failure, const QString& why) {
                onReaderFailed(reader, failure, why);
            });
    return song;
}

// Dropping a reader ends whatever libmpv waits for in its stream at once.
void MpvEngine::drop(Song& song)
{
    if (!song.reader)
        return;
    m_streams.withdraw(song.stream);
    song.reader.reset();
    song.stream.clear();
}

void MpvEngine::onReaderWaiting(const SongReader* reader)
{
    if (reader != m_song.reader.get())
        return;
    qCInfo(lcEngine).noquote() << "the host of" << m_location
                               << (reader->isWaiting() ? "stopped answering" : "answers again");
    updateWaiting();
    updatePlaying();
}

void MpvEngine::onReaderFailed(const SongReader* reader, SongFetcher::Failure failure,
                               const QString& why)
{
    if (reader != m_song.reader.get())
        return;
    switch (failure) {
    case SongFetcher::Failure::Changed: {
        // Never joined to what was heard of the old file: the new one is
        // played from its start.
        qCInfo(lcEngine).noquote() << "song" << m_location << "changed on its host:" << why
                                   << "- playing it again from its start";
        forgetItem();
        drop(m_song);
        reportCompleted(false);
        reportPosition(0);
        load(m_location, playable());
        return;
    }
    case SongFetcher::Failure::Untrusted:
        // A fault of the host or of the deployment that no wait mends: said
        // without debug logging, once until a song sounds again.
        if (!m_tlsFaultTold)
            qCWarning(lcEngine).noquote()
                << "the song host" << addressOf(m_location).host() << "failed TLS:" << why;
        m_tlsFaultTold = true;
        interrupt(Interruption::Failed, "its host failed TLS");
        return;
    case SongFetcher::Failure::Refused:
        qCWarning(lcEngine).noquote()
            << "cannot follow" << addressOf(m_location).toDisplayString() << "-" << why;
        interrupt(Interruption::Failed, "its address leads where it is not fetched from");
        return;
    case SongFetcher::Failure::Missing:
        interrupt(Interruption::Failed, "its host says it is not there");
        return;
    case SongFetcher::Failure::GaveUp:
        interrupt(Interruption::GaveUp, "its host did not answer for too long");
        return;
    }
}

// The current song's stream was ended by its reader, which says why.
bool MpvEngine::readerFailed() const
{
    return m_song.reader && m_song.reader->buffer()->closed();
}

// The check runs only while the stream could be turning to junk: the song
// plays and libmpv still reads. A paused or wholly read song wakes nobody.
void MpvEngine::updateJunkCheck()
{
    const bool possible = m_entryStarted && m_restarted && !m_paused && !m_receivedAll;
    if (possible == m_junkCheck.isActive())
        return;
    if (possible)
        m_junkCheck.start();
    else
        m_junkCheck.stop();
}

void MpvEngine::checkJunk()
{
    if (!m_song.reader)
        return;
    const JunkDetector::Verdict verdict = m_junk.check(m_song.reader->buffer()->delivered());
    if (m_junk.lastGapMs() > 0)
        qCInfo(lcEngine) << "the process was stopped for" << m_junk.lastGapMs() / 1000.0
                         << "s; the junk check does not count it";
    switch (verdict) {
    case JunkDetector::Verdict::Fine:
        break;
    case JunkDetector::Verdict::Junk:
        interrupt(Interruption::Failed, "libmpv reads on and no sound comes of it");
        break;
    case JunkDetector::Verdict::Undecodable:
        interrupt(Interruption::Failed, "the decoder keeps failing");
        break;
    }
}

void MpvEngine::stopItem()
{
    m_entry = -1;
    m_entryStarted = false;
    m_restarted = false;
    updateJunkCheck();
    drop(m_song);
    stopPlaylist();
}

// Stopping empties libmpv's playlist: nothing appended plays on. With
// nothing loaded its audio output is released, so a stopped song costs
// nothing.
void MpvEngine::stopPlaylist()
{
    m_joiner.playlistEmptied();
    drop(m_next);
    m_client.command({{"name", "stop"}});
}

void MpvEngine::interrupt(Interruption why, const char* what)
{
    stopItem();
    m_dropped = true;
    qCInfo(lcEngine).noquote() << "song" << m_location << "stopped at" << seconds(position())
                               << "s:" << what;
    m_wanted = false;
    updateWaiting();
    updatePlaying();
    emit interrupted(why);
}

void MpvEngine::forgetReceived()
{
    m_junk.reset();
    m_cacheEnd = -1;
    m_receivedAll = false;
    updateJunkCheck();
}

void MpvEngine::forgetItem()
{
    m_seekingTo = -1;
    m_dropped = false;
    m_entry = -1;
    m_entryStarted = false;
    m_restarted = false;
    m_pausedForCache = false;
    forgetReceived();
    // The replacing load empties libmpv's playlist, appended entry and all.
    m_joiner.playlistEmptied();
    drop(m_next);
}

// The song's host is away and libmpv has nothing left of it to play: the
// song waits where it was heard, for as long as the listener wants it. Not
// yet sounding, libmpv has nothing to play while its cache holds no sound:
// with any, it starts, and waits for more as any song does.
bool MpvEngine::hostAway() const
{
    if (!m_wanted || m_dropped || !m_song.reader || !m_song.reader->isWaiting())
        return false;
    return m_pausedForCache || (!m_restarted && m_cacheEnd < 0);
}

void MpvEngine::updateWaiting()
{
    const bool away = hostAway();
    if (away != m_waitingForHost) {
        m_waitingForHost = away;
        qCInfo(lcEngine).noquote() << (away ? "waiting for the host of" : "done waiting for")
                                   << m_location << "at" << seconds(position()) << "s";
        if (away)
            emit interrupted(Interruption::Cut);
    }
    reportWaiting(away || holdingForOutput());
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
            send(Held::ForItem, [this] { m_client.setFlag(kPause, false); });
        updateWaiting();
        updatePlaying();
        break;
    }
}

void MpvEngine::holdForOutput(qint64 firstTryMs)
{
    if (!holdingForOutput())
        return;
    send(Held::ForItem, [this] { m_client.setFlag(kPause, true); });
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
    m_client.command({{"name", kReloadOutput}});
    m_outputRetry.start(int(m_output.nextDelayMs()));
}

void MpvEngine::askDuration()
{
    m_client.ask(kDuration, [this, entry = m_entry](const mpv_node* value) {
        if (entry == m_entry && value != nullptr && value->format == MPV_FORMAT_DOUBLE)
            reportDuration(toMicroseconds(value->u.double_));
    });
}

void MpvEngine::updatePlaying()
{
    reportPlaying(waiting() || (m_restarted && !m_paused));
    updateJunkCheck();
}

void MpvEngine::open(const QString& url, bool play, Done done)
{
    qCDebug(lcEngine) << "open" << url << (play ? "playing" : "paused");
    m_location = url.toUtf8();
    m_wanted = play;
    m_joiner.forgetAnnounced();
    forgetItem();
    // Whatever libmpv still waits for of the old song ends now.
    drop(m_song);
    updateWaiting();
    reportPlaying(false);
    reportCompleted(false);
    reportPosition(0);
    reportDuration(0);
    load(m_location, playable(), std::move(done));
    holdForOutput(0);
}

void MpvEngine::load(const QByteArray& location, bool play, Done done, qint64 startUs)
{
    // One item loads at a time: a burst of opens (a held next key, a soak
    // of clicks) asks libmpv for the first and the last, not for every one.
    send(Held::Open, [this, location, play, startUs, done = std::move(done)] {
        if (!m_client.isStarted())
            return;
        m_loading = true;
        m_client.setFlag(kPause, !play);
        drop(m_song);
        m_song = read(location);
        m_song.reader->holdTries(!m_wanted);
        QByteArray options = "start=" + seconds(startUs);
        m_client.command({{"name", "loadfile"},
                          {"url", m_song.stream},
                          {"flags", "replace"},
                          {"options", options}},
                         [this, done](int error, const mpv_node* result) {
                             m_loading = false;
                             if (!openHeld()) {
                                 const mpv_node* entry = mapValue(result, "playlist_entry_id");
                                 if (error >= 0 && entry != nullptr &&
                                     entry->format == MPV_FORMAT_INT64)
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
    m_wanted = true;
    holdForOutput(0);
    if (m_dropped) {
        // Stopped short: opened again where it was last heard, or where the
        // listener sought meanwhile.
        const qint64 at = m_seekingTo >= 0 ? m_seekingTo : position();
        qCInfo(lcEngine).noquote()
            << "play: opening" << m_location << "again at" << seconds(at) << "s";
        forgetItem();
        load(m_location, playable(), {}, at);
        updatePlaying();
        return;
    }
    // A host that is away is tried at once: the listener will not wait for
    // the pace of the tries.
    if (m_song.reader)
        m_song.reader->holdTries(false);
    updateWaiting();
    updatePlaying();
    if (!m_output.gone())
        send(Held::ForItem, [this] { m_client.setFlag(kPause, false); });
}

void MpvEngine::pause()
{
    m_wanted = false;
    // No more tries, for the host nor for an output: the song stays where it
    // was heard until play.
    if (m_song.reader)
        m_song.reader->holdTries(true);
    m_outputRetry.stop();
    updateWaiting();
    updatePlaying();
    if (!m_dropped)
        send(Held::ForItem, [this] { m_client.setFlag(kPause, true); });
}

void MpvEngine::seek(qint64 positionUs)
{
    reportCompleted(false);
    // Unheard, libmpv's position is not shown: this is where the song is
    // taken up once heard again.
    if (m_output.gone())
        reportPosition(positionUs);
    m_seekingTo = positionUs;
    if (m_dropped) {
        // Nothing is loaded: the song is taken up again from there at play.
        reportPosition(positionUs);
        return;
    }
    // Waiting for its host, a seek is a try of its own.
    if (m_song.reader && m_wanted)
        m_song.reader->holdTries(false);
    send(Held::ForItem, [this, seconds = QByteArray::number(positionUs / 1e6, 'f', 6)] {
        m_client.command({{"name", "seek"}, {"target", seconds}, {"flags", "absolute"}});
    });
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
    m_client.asked();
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

void MpvEngine::setVolume(double percent)
{
    send(Held::Setting, [this, percent] { m_client.setDouble(kVolume, percent); });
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
        m_client.setText(key.constData(), text, done);
    });
}

void MpvEngine::setNext(const QString& url)
{
    m_joiner.announce(url.toUtf8());
    syncNext();
}

void MpvEngine::syncNext()
{
    if (!m_client.isStarted())
        return;
    NextSongJoiner::Observation now;
    now.loading = m_loading;
    now.started = m_entryStarted;
    now.receivedAll = m_receivedAll;
    now.cacheEndSeconds = m_cacheEnd;
    now.positionSeconds = double(position()) / 1e6;
    const NextSongJoiner::Change change = m_joiner.decide(now);
    if (change.drop != NextSongJoiner::kNone) {
        // The playlist holds the current entry and this one: clearing it
        // drops this one, and dropping its reader ends its fetch.
        qCDebug(lcEngine) << "dropping the appended entry" << change.drop;
        m_client.command({{"name", "playlist-clear"}});
        drop(m_next);
    }
    if (change.append)
        appendNext(*change.append);
}

void MpvEngine::appendNext(const NextSongJoiner::Append& append)
{
    drop(m_next);
    m_next = read(append.song);
    if (!m_joiner.located(append, m_next.stream)) {
        drop(m_next);
        return;
    }
    qCDebug(lcEngine) << "appending the next song" << append.song;
    m_client.command({{"name", "loadfile"}, {"url", m_next.stream}, {"flags", "append"}},
                     [this, append](int error, const mpv_node* result) {
                         const mpv_node* entry = mapValue(result, "playlist_entry_id");
                         if (error >= 0 && entry != nullptr && entry->format == MPV_FORMAT_INT64) {
                             m_joiner.appended(append, entry->u.int64);
                             qCDebug(lcEngine)
                                 << "appended the next song as entry" << entry->u.int64;
                         } else {
                             m_joiner.appended(append, std::nullopt);
                         }
                         if (!m_joiner.hasAppended())
                             drop(m_next);
                         syncNext();
                     });
}
