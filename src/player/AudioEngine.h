#pragma once

#include <QObject>
#include <QString>

#include <functional>

// The player the screen drives. Operations never block and are carried out in
// the order issued; the four reports arrive on the GUI thread, each only when
// its value changes.
class AudioEngine : public QObject
{
    Q_OBJECT

public:
    using Done = std::function<void(bool ok)>;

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

    bool playing() const { return m_playing; }
    bool completed() const { return m_completed; }
    qint64 position() const { return m_position; }
    qint64 duration() const { return m_duration; }
    // Read while completed true is reported: the next item has taken over.
    bool joined() const { return m_joined; }

signals:
    void playingChanged(bool playing);
    void positionChanged(qint64 positionUs);
    void durationChanged(qint64 durationUs);
    void completedChanged(bool completed);

protected:
    void reportPlaying(bool value);
    void reportPosition(qint64 value);
    void reportDuration(qint64 value);
    void reportCompleted(bool value);
    // The loaded item ended and the next one took its place: completed true
    // with joined(), then the reports of a freshly opened item.
    void reportJoin();

private:
    bool m_joined = false;
    bool m_playing = false;
    bool m_completed = false;
    qint64 m_position = 0;
    qint64 m_duration = 0;
};
