#pragma once

#include "settings/PreferenceStore.h"

#include <QLockFile>
#include <QThreadPool>

#include <atomic>

// The preferences as an INI file. Reads and writes run off the GUI thread;
// writes run one at a time in the order asked, so the last one wins. A file
// that is there but cannot be read is never written in the run that found
// it so: what it holds may be all the listener has. A lock beside the file,
// taken at the load and held until this object goes, keeps every other copy
// of the player (another session, no session bus) from writing it; each
// case is said once on the console.
class IniPreferenceStore final : public PreferenceStore
{
    Q_OBJECT

public:
    explicit IniPreferenceStore(QString path, QObject* parent = nullptr);
    ~IniPreferenceStore() override;

    // The usual place: the user's configuration folder.
    static QString defaultPath();

    void load(Loaded loaded) override;
    void save(const Preferences& preferences) override;

    // Blocks until every write asked for so far is on disk.
    void waitForSaves();

    // Reads and sanitises the file; anything unreadable in it becomes a
    // default, and no file reads as the defaults. nullopt when the file is
    // there but cannot be read (permissions, an I/O error, a folder in its
    // place), with the reason in why.
    static std::optional<Preferences> read(const QString& path, QString* why = nullptr);
    // Replaces the file with one that holds the three values and nothing
    // else; on failure the old file stays as it was.
    static bool write(const QString& path, const Preferences& preferences);

private:
    // Takes the lock; false when another copy holds it.
    bool hold();

    QString m_path;
    QLockFile m_lock;
    QThreadPool m_io;
    // Cleared by a load that could not read the file or take the lock.
    std::atomic<bool> m_writable{true};
    // Counts the saves asked for. A write still waiting when a later save
    // has been asked for is skipped: the later one carries newer values, and
    // a volume slider would otherwise queue writes faster than a disk does.
    std::atomic<quint64> m_saves{0};
};
