#include "state/UserSettings.h"

#include "settings/SettingRanges.h"

#include <QFutureWatcher>
#include <QPromise>
#include <QThreadPool>

namespace {

constexpr double kVolumeStep = 0.05;

// Sets the field; returns whether that changed it.
template <typename T> bool assign(T& field, T value)
{
    const bool changed = field != value;
    field = value;
    return changed;
}

} // namespace

UserSettings::UserSettings(const Catalogue& songs, PreferenceStore* store, QObject* parent)
    : QObject(parent), m_songs(songs), m_store(store)
{
}

bool UserSettings::toggleLike(const QString& file)
{
    // In place: a copy would have to copy the set when changed.
    const bool songsMoved = m_likes.toggle(file, m_songs);
    if (!m_loaded)
        m_earlyToggles.insert(file);
    save();
    return songsMoved;
}

bool UserSettings::setVolume(double volume)
{
    const bool changed = assign(m_volume, clampedVolume(volume));
    m_volumeSetEarly |= !m_loaded;
    save();
    return changed;
}

bool UserSettings::setBass(int level)
{
    const bool changed = assign(m_bass, clampedBass(level));
    m_bassSetEarly |= !m_loaded;
    save();
    return changed;
}

bool UserSettings::stepVolume(int steps)
{
    return setVolume(m_volume + steps * kVolumeStep);
}

bool UserSettings::pickBassBar(int bar)
{
    return setBass(bar == m_bass ? bar - 1 : bar);
}

void UserSettings::load(Arrived arrived)
{
    if (!m_store) {
        m_loaded = true;
        return;
    }
    m_store->load([this, arrived = std::move(arrived)](std::optional<Preferences> stored) {
        if (!stored) {
            // Nothing readable: what is in force stays, with the early likes.
            arrived(Stored{LikeSet(), m_volume, m_bass});
            return;
        }
        // Sorting 100,000 stored likes into a set and the catalogue's order
        // takes longer than a frame: a worker does it from copies that share
        // their data (the catalogue never changes). Likes toggled meanwhile
        // count as toggled early.
        auto promise = std::make_shared<QPromise<LikeSet>>();
        auto* watcher = new QFutureWatcher<LikeSet>(this);
        connect(watcher, &QFutureWatcherBase::finished, this,
                [watcher, arrived, volume = stored->volume, bass = stored->bass] {
                    watcher->deleteLater();
                    arrived(Stored{watcher->future().takeResult(), volume, bass});
                });
        watcher->setFuture(promise->future());
        QThreadPool::globalInstance()->start([promise, files = stored->liked, songs = m_songs] {
            promise->start();
            promise->addResult(LikeSet(files, songs));
            promise->finish();
        });
    });
}

void UserSettings::take(Stored stored)
{
    m_loaded = true;
    // Only the few early ones are worked in, one by one.
    LikeSet& likes = stored.likes;
    for (const QString& file : std::as_const(m_earlyToggles)) {
        if (!m_likes.contains(file) && likes.contains(file))
            likes.toggle(file, m_songs);
    }
    for (const QString& file : m_likes.files()) {
        if (!likes.contains(file))
            likes.toggle(file, m_songs);
    }
    m_earlyToggles.clear();
    m_likes = std::move(likes);
    if (!m_volumeSetEarly)
        m_volume = stored.volume;
    if (!m_bassSetEarly)
        m_bass = stored.bass;
    if (m_savePending)
        save();
}

void UserSettings::save()
{
    if (!m_store)
        return;
    m_savePending = !m_loaded;
    if (m_loaded)
        m_store->save(Preferences{m_likes.files(), m_volume, m_bass});
}
