#pragma once

#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A private PulseAudio for the tests and benchmarks: its own runtime folder
// and socket, and null sinks whose monitors record what reached them. This
// process's sound clients (libmpv's PulseAudio output) are pointed at it, and
// ALSA at no device, so they find it and no other, also while it is down. It can be killed as a
// crash would and started again on the same socket.
class SoundServer
{
public:
    // The sink that is the default at start.
    static constexpr const char* kSink = "tavro_a";

    SoundServer();
    ~SoundServer();

    // Starts the server and waits until it answers; false when PulseAudio
    // cannot run here (problem() says why).
    bool start();
    QString problem() const { return m_problem; }
    // Ends it at once, as a crash would: its clients lose their streams.
    void kill();

    // Adds a null sink; its module's index, or -1.
    int addSink(const QString& name);
    bool unloadModule(int module);
    bool setDefaultSink(const QString& name);
    // The module of a sink, or -1.
    int moduleOf(const QString& sink);

    // Records the sink's monitor from now on, forgetting what came before.
    bool record(const QString& sink = QLatin1StringView(kSink));
    // How long after record() the first sound (not silence) reached the
    // monitor; -1 while none has.
    qint64 soundAfterMs();

private:
    QProcessEnvironment environment() const;
    QString control(const QStringList& arguments, bool* ok = nullptr) const;
    void readRecording();

    QTemporaryDir m_dir;
    QProcess m_daemon;
    QProcess m_recorder;
    QElapsedTimer m_recording;
    qint64 m_soundAfterMs = -1;
    QByteArray m_pending; // an odd byte left over from the last read
    QString m_problem;
    QByteArray m_previousServer;
    QByteArray m_previousClientConfig;
    QByteArray m_previousAlsaConfig;
};
