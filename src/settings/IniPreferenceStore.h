#pragma once

#include "settings/PreferenceStore.h"

#include <QThreadPool>

#include <atomic>

// The preferences as an INI file. Reads and writes run off the GUI thread;
// writes run one at a time in the order asked, so the last one wins.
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

    // Reads and sanitises the file; anything unreadable becomes a default.
    static std::optional<Preferences> read(const QString& path);
    // Replaces the file with one that holds the three values and nothing
    // else; on failure the old file stays as it was.
    static bool write(const QString& path, const Preferences& preferences);

private:
    QString m_path;
    QThreadPool m_io;
    // Counts the saves asked for. A write still waiting when a later save
    // has been asked for is skipped: the later one carries newer values, and
    // a volume slider would otherwise queue writes faster than a disk does.
    std::atomic<quint64> m_saves{0};
};
