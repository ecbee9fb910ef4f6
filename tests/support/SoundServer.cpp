/*
 * Runs a private PulseAudio daemon with a null sink and measures when sound first reaches a sink.
 * The constructor already points this process's own audio clients at a temporary folder, and the
 * destructor puts the variables back, so the object should outlive whatever plays through it.
 * start launches the daemon and polls it through control, which runs pactl and carries the later
 * sink and module changes too. record sets parec to listen to a sink, and readRecording scans the
 * samples as they come, for soundAfterMs to report.
 */
#include "support/SoundServer.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTest>

#include <cstdlib>
#include <cstring>

namespace {

constexpr int kRate = 44100;
// A sample this far from zero is sound: the songs play at a tenth of full
// scale and more, silence is exactly zero.
constexpr int kSoundLevel = 1000;
// How long the daemon has to give its first answer. It is checked between tries, so the last pactl
// call can run past it.
constexpr int kStartMs = 15000;

bool writeFile(const QString& path, const QByteArray& contents)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

// A null value removes the variable. qgetenv gives null for one that is not set, so passing the
// returned value back later restores either case.
QByteArray swapEnvironment(const char* name, const QByteArray& value)
{
    const QByteArray previous = qgetenv(name);
    if (value.isNull())
        qunsetenv(name);
    else
        qputenv(name, value);
    return previous;
}

} // namespace

SoundServer::SoundServer()
{
    QDir(m_dir.path()).mkpath(QStringLiteral("runtime"));
    QFile::setPermissions(m_dir.filePath(QStringLiteral("runtime")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString clientConfig = m_dir.filePath(QStringLiteral("client.conf"));
    // Keeps the client library from launching a daemon of its own while this one is not running,
    // as after kill.
    writeFile(clientConfig, "autospawn = no\n");
    m_previousServer = swapEnvironment(
        "PULSE_SERVER", environment().value(QStringLiteral("PULSE_SERVER")).toUtf8());
    m_previousClientConfig = swapEnvironment("PULSE_CLIENTCONFIG", clientConfig.toUtf8());
    const QString alsaConfig = m_dir.filePath(QStringLiteral("alsa.conf"));
    // An empty ALSA configuration defines no device, so a client finds none of the machine's to
    // fall back on.
    writeFile(alsaConfig, {});
    m_previousAlsaConfig = swapEnvironment("ALSA_CONFIG_PATH", alsaConfig.toUtf8());
    // Taken after the swaps: environment copies this process's variables, and ALSA_CONFIG_PATH
    // reaches the children only that way.
    m_daemon.setProcessEnvironment(environment());
    m_daemon.setProcessChannelMode(QProcess::MergedChannels);
    m_recorder.setProcessEnvironment(environment());
    QObject::connect(&m_recorder, &QProcess::readyReadStandardOutput, [this] { readRecording(); });
}

SoundServer::~SoundServer()
{
    m_recorder.kill();
    m_recorder.waitForFinished();
    kill();
    swapEnvironment("PULSE_SERVER", m_previousServer);
    swapEnvironment("PULSE_CLIENTCONFIG", m_previousClientConfig);
    swapEnvironment("ALSA_CONFIG_PATH", m_previousAlsaConfig);
}

// A copy for child processes; this process is not changed by it. The socket's file name, native,
// is repeated in start, and the two must agree or no client finds the daemon.
QProcessEnvironment SoundServer::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), m_dir.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir.filePath(QStringLiteral("runtime")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("PULSE_SERVER"),
               QStringLiteral("unix:") + m_dir.filePath(QStringLiteral("native")));
    env.insert(QStringLiteral("PULSE_CLIENTCONFIG"), m_dir.filePath(QStringLiteral("client.conf")));
    // Nothing of a desktop's session may be reached or started.
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
               QStringLiteral("unix:path=") + m_dir.filePath(QStringLiteral("no-bus")));
    return env;
}

bool SoundServer::start()
{
    for (const char* program : {"pulseaudio", "pactl", "parec"}) {
        if (QStandardPaths::findExecutable(QLatin1StringView(program)).isEmpty()) {
            m_problem = QStringLiteral("%1 is not installed").arg(QLatin1StringView(program));
            return false;
        }
    }
    // Only the modules named: no device of the machine, no desktop's session.
    // Root may run it outside system mode when told so; the socket takes
    // anyone, as only this process and its helpers know where it is.
    m_daemon.start(
        QStringLiteral("pulseaudio"),
        {QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--system=false"),
         QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--use-pid-file=no"),
         QStringLiteral("--log-target=file:") + m_dir.filePath(QStringLiteral("pulse.log")),
         QStringLiteral("-L"),
         QStringLiteral("module-null-sink sink_name=") + QLatin1StringView(kSink),
         QStringLiteral("-L"),
         QStringLiteral("module-native-protocol-unix auth-anonymous=1 socket=") +
             m_dir.filePath(QStringLiteral("native"))});
    if (!m_daemon.waitForStarted()) {
        m_problem = QStringLiteral("pulseaudio did not start: ") + m_daemon.errorString();
        return false;
    }
    QElapsedTimer waited;
    waited.start();
    bool answers = false;
    // A daemon that exits ends the loop early, without using up the time. Each try is a full pactl
    // run, since the socket may not be there yet.
    while (!answers && m_daemon.state() == QProcess::Running && waited.elapsed() < kStartMs) {
        control({QStringLiteral("info")}, &answers);
        if (!answers)
            QTest::qWait(50); // the program under test goes on meanwhile
    }
    if (!answers) {
        QFile log(m_dir.filePath(QStringLiteral("pulse.log")));
        // If the log cannot be opened, what the daemon printed, both channels merged, is shown
        // instead.
        m_problem = QStringLiteral("pulseaudio did not answer: ") +
                    (log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll().right(2000))
                                                   : QString::fromUtf8(m_daemon.readAll()));
        kill();
    }
    return answers;
}

void SoundServer::kill()
{
    if (m_daemon.state() == QProcess::NotRunning)
        return;
    m_daemon.kill();
    m_daemon.waitForFinished();
}

// Runs one pactl command and blocks until it ends, for up to 10 s. The output is returned even
// after a failure, so a caller that must tell the two apart has to pass ok.
QString SoundServer::control(const QStringList& arguments, bool* ok) const
{
    QProcess pactl;
    pactl.setProcessEnvironment(environment());
    pactl.start(QStringLiteral("pactl"), arguments);
    const bool done = pactl.waitForFinished(10000) && pactl.exitStatus() == QProcess::NormalExit &&
                      pactl.exitCode() == 0;
    if (ok != nullptr)
        *ok = done;
    return QString::fromUtf8(pactl.readAllStandardOutput()).trimmed();
}

int SoundServer::addSink(const QString& name)
{
    bool ok = false;
    // pactl prints the new module's index, the number unloadModule takes.
    const QString module =
        control({QStringLiteral("load-module"), QStringLiteral("module-null-sink"),
                 QStringLiteral("sink_name=") + name},
                &ok);
    return ok ? module.toInt() : -1;
}

bool SoundServer::unloadModule(int module)
{
    bool ok = false;
    control({QStringLiteral("unload-module"), QString::number(module)}, &ok);
    return ok;
}

bool SoundServer::setDefaultSink(const QString& name)
{
    bool ok = false;
    control({QStringLiteral("set-default-sink"), name}, &ok);
    return ok;
}

int SoundServer::moduleOf(const QString& sink)
{
    // "index name driver ..." per line; the module's owner is in the long list.
    const QStringList lines =
        control({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("modules")})
            .split(u'\n');
    for (const QString& line : lines) {
        const QStringList fields = line.split(u'\t');
        // The line "24, module-null-sink, sink_name=extra", with tabs for the commas, answers 24
        // for the sink extra. The size check passes over short lines, such as the single empty one
        // that empty output splits into.
        if (fields.size() > 2 && fields.at(1) == QLatin1StringView("module-null-sink") &&
            fields.at(2).contains(QStringLiteral("sink_name=") + sink))
            return fields.at(0).toInt();
    }
    return -1;
}

bool SoundServer::record(const QString& sink)
{
    m_recorder.kill();
    m_recorder.waitForFinished();
    // Cleared only once the old recorder has ended: waiting for it can still deliver output to
    // readRecording, which would leave an odd byte or an old time behind for the new recording.
    m_pending.clear();
    m_soundAfterMs = -1;
    // Started before parec, so the time parec takes to launch is part of what soundAfterMs tells.
    m_recording.start();
    m_recorder.start(QStringLiteral("parec"),
                     {QStringLiteral("--device=") + sink + QStringLiteral(".monitor"),
                      QStringLiteral("--raw"), QStringLiteral("--format=s16le"),
                      QStringLiteral("--rate=%1").arg(kRate), QStringLiteral("--channels=1"),
                      QStringLiteral("--latency-msec=20")});
    return m_recorder.waitForStarted();
}

qint64 SoundServer::soundAfterMs()
{
    // Takes in output already buffered before answering; the answer stays -1 until a loud sample
    // has been seen.
    readRecording();
    return m_soundAfterMs;
}

// Output arrives in pieces that may split a two-byte sample. Of 5 bytes, 4 are scanned and the
// last is kept in m_pending, to go in front of the next piece. After the first sound the output is
// still drained, but no longer scanned.
void SoundServer::readRecording()
{
    const QByteArray data = m_pending + m_recorder.readAllStandardOutput();
    const qsizetype whole = data.size() / 2 * 2;
    m_pending = data.mid(whole);
    if (m_soundAfterMs >= 0)
        return;
    for (qsizetype i = 0; i < whole; i += 2) {
        qint16 sample = 0;
        std::memcpy(&sample, data.constData() + i, sizeof sample);
        // Silence is exactly zero and a tenth of full scale is about 3277, so 1000 lies clear of
        // both. In int, even -32768 has an absolute value.
        if (std::abs(int(sample)) >= kSoundLevel) {
            // The time at which the piece was read, not the sample's place in it, so recording
            // latency and a busy event loop add to it.
            m_soundAfterMs = m_recording.elapsed();
            return;
        }
    }
}
