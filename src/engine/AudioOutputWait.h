#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <functional>

// Whether libmpv has a sound output to play into, and the tries to open one
// again while it has none. With no sound server to reach, libmpv plays on into
// its null output, unheard and for good: the song is held instead, and the
// output reopened now and then until a sound server answers.
class AudioOutputWait
{
public:
    using Clock = std::function<qint64()>; // monotonic milliseconds

    // nullChosen: the null output is the one asked for (no sound wanted at
    // all), so it is never taken for a lost one.
    AudioOutputWait(Clock clock, bool nullChosen);

    enum class Change
    {
        None,
        Lost, // no output sounds any more
        Back, // an output sounds again
    };
    // libmpv's output as it reports it: its name, empty while none is open
    // (before a song's sound starts, while one is reopened). An empty report
    // keeps the verdict: it says nothing of whether the next will sound.
    Change reported(const QByteArray& name);
    // The last output opened plays into nothing.
    bool gone() const { return m_gone; }
    // What libmpv plays now reaches an output: its position is the one heard.
    bool heard() const { return m_heard; }

    // An output is about to be reopened.
    void tried();
    // The wait before the next try: soon at first, since a sound server
    // restarted by the desktop is back within a second or two, then at a pace
    // that hears a returning one within three seconds and costs next to
    // nothing. It never gives up: the listener may start a sound server at
    // any time.
    qint64 nextDelayMs() const;
    // Since the output was last lost, and the tries made since.
    qint64 elapsedMs() const;
    int tries() const { return m_tries; }

    static constexpr qint64 kFirstMs = 500;
    static constexpr qint64 kSteadyMs = 2'000;

private:
    Clock m_clock;
    bool m_nullChosen;
    bool m_gone = false;
    bool m_heard = false;
    qint64 m_lostAt = 0;
    int m_tries = 0;
};
