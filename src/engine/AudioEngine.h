#pragma once

#include <QObject>
#include <QString>

#include <functional>

// The player the screen drives. Operations never block and are carried out in
// the order issued; the reports arrive on the GUI thread, each only when its
// value changes.
//
// playing is the listener's side: true while the song sounds, and also while
// the engine waits for its host to answer again (waiting true), since the
// listener asked to play and it will go on by itself. play() always leads to
// sound: on a song that was cut or failed it opens the song again where it
// was last heard.
class AudioEngine : public QObject
{
    Q_OBJECT

public:
    using Done = std::function<void(bool ok)>;

    // Why a song stopped short of its end.
    enum class Interruption
    {
        Cut,    // its host stopped answering; it is waited for while wanted
        Failed, // it cannot be played as it is (refused, not there, noise)
        GaveUp, // waited for long enough: shown paused
    };
    Q_ENUM(Interruption)

    using QObject::QObject;

    // Replaces whatever is loaded. done runs once the engine has accepted the
    // item (not when it sounds); it is not run after the engine is gone.
    virtual void open(const QString& url, bool play, Done done = {}) = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void seek(qint64 positionUs) = 0;
    virtual void setVolume(double percent) = 0;
    // A boost of the bass, from level 0 (none) to kBassLevelMax, of
    // kBassGains[level] decibels; it stays in force for later items. done
    // says whether the engine took it.
    virtual void setBassBoost(int level, Done done = {}) = 0;
    // The location to follow the loaded item with no silence when it ends;
    // empty for none. It replaces any earlier one, and an open clears it. When
    // the engine does follow it, the end is reported as completed true with
    // joined() true: the next item then already plays and needs no opening.
    virtual void setNext(const QString& url) = 0;
    // How soon reports come. AtOnce: as the engine learns them. PerFrame: a
    // screen shows them, so they wait for its next frame, which calls
    // deliverReports(). Batched: nobody sees the screen; they come in batches,
    // up to half a second late, the position as it stands then. In every pace
    // the answer to anything asked comes at once, and so do the last moments
    // of a song.
    enum class ReportPace
    {
        AtOnce,
        PerFrame,
        Batched,
    };
    virtual void setReportPace(ReportPace pace) { Q_UNUSED(pace); }
    // A frame of the screen starts: the reports held for it come now.
    virtual void deliverReports() {}

    bool playing() const { return m_playing; }
    bool completed() const { return m_completed; }
    qint64 position() const { return m_position; }
    qint64 duration() const { return m_duration; }
    // Read while completed true is reported: the next item has taken over.
    bool joined() const { return m_joined; }
    // No sound can come: the song waits for its host, position held.
    bool waiting() const { return m_waiting; }

signals:
    void playingChanged(bool playing);
    void waitingChanged(bool waiting);
    // The song stopped short of its end: never a completion.
    void interrupted(AudioEngine::Interruption why);
    void positionChanged(qint64 positionUs);
    void durationChanged(qint64 durationUs);
    void completedChanged(bool completed);

protected:
    void reportPlaying(bool value);
    void reportPosition(qint64 value);
    void reportDuration(qint64 value);
    void reportCompleted(bool value);
    void reportWaiting(bool value);
    // The loaded item ended and the next one took its place: completed true
    // with joined(), then the reports of a freshly opened item.
    void reportJoin();

private:
    bool m_joined = false;
    bool m_playing = false;
    bool m_completed = false;
    bool m_waiting = false;
    qint64 m_position = 0;
    qint64 m_duration = 0;
};
