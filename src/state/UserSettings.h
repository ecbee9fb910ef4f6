#pragma once

#include "catalogue/Catalogue.h"
#include "settings/LikeSet.h"
#include "settings/PreferenceStore.h"

#include <QObject>
#include <QSet>

#include <functional>

// The three settings kept between runs, as they are in force now: the liked
// songs, the volume (0 to 1) and the bass level (0 to 10); and their way to
// and from the preference store. Every change is saved at once, except before
// the stored settings have arrived, when a save would overwrite them: it is
// made once they are in.
class UserSettings : public QObject
{
    Q_OBJECT

public:
    // What the store held, the likes already sorted against the catalogue.
    struct Stored
    {
        LikeSet likes;
        double volume = 0.8;
        int bass = 0;
    };
    using Arrived = std::function<void(Stored)>;

    // The catalogue must outlive this object; the store may be null (nothing
    // is loaded or saved).
    UserSettings(const Catalogue& songs, PreferenceStore* store, QObject* parent = nullptr);

    const LikeSet& likes() const { return m_likes; }
    double volume() const { return m_volume; }
    int bass() const { return m_bass; }

    // Likes the file, or unlikes it if it is liked. Returns whether the
    // liked catalogue indices changed (they do not for a file no song has).
    bool toggleLike(const QString& file);
    // Clamped to the range; saved even when unchanged. Return whether the
    // value changed.
    bool setVolume(double volume);
    bool setBass(int level);
    // The volume keys: steps of a twentieth of the range, up or down (a
    // negative count), as setVolume.
    bool stepVolume(int steps);
    // A click on a bass bar: that bar's level, except that the bar of the
    // level in force steps one down, so the lowest bar turns the boost off.
    bool pickBassBar(int bar);

    // Asks the store once. Later, on this thread, arrived gets what it held,
    // or the settings in force when it could not be read; the receiver puts
    // them in force with take. Without a store nothing arrives.
    void load(Arrived arrived);
    // Puts the stored settings in force. What the listener changed before
    // they arrived keeps its last change: a volume or bass level set then
    // stays; a song unliked then is dropped, one liked then is added, in the
    // order liked.
    void take(Stored stored);
    void save();

private:
    const Catalogue& m_songs;
    PreferenceStore* m_store;
    LikeSet m_likes;
    double m_volume = 0.8;
    int m_bass = 0;

    bool m_loaded = false;
    bool m_savePending = false;
    bool m_volumeSetEarly = false;
    bool m_bassSetEarly = false;
    QSet<QString> m_earlyToggles;
};
