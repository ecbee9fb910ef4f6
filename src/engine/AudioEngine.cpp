/*
 * Every report goes through one template that stores a changed value and then emits its signal, so
 * a repeated value stays silent.
 */
#include "engine/AudioEngine.h"

namespace {

template <typename T, typename Signal>
void report(AudioEngine* engine, T& field, T value, Signal signal)
{
    if (field == value)
        return;
    // Stored before the signal goes out, so a slot that asks the engine reads the new value.
    field = value;
    emit(engine->*signal)(value);
}

} // namespace

void AudioEngine::reportPlaying(bool value)
{
    report(this, m_playing, value, &AudioEngine::playingChanged);
}

void AudioEngine::reportPosition(qint64 value)
{
    report(this, m_position, value, &AudioEngine::positionChanged);
}

void AudioEngine::reportDuration(qint64 value)
{
    report(this, m_duration, value, &AudioEngine::durationChanged);
}

void AudioEngine::reportCompleted(bool value)
{
    report(this, m_completed, value, &AudioEngine::completedChanged);
}

void AudioEngine::reportWaiting(bool value)
{
    report(this, m_waiting, value, &AudioEngine::waitingChanged);
}

void AudioEngine::reportJoin()
{
    // Completed must still be false here: otherwise report() returns early and no slot learns of
    // the join.
    m_joined = true;
    reportCompleted(true);
    m_joined = false;
    reportCompleted(false);
    reportPosition(0);
    reportDuration(0);
}
