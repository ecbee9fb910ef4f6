#include "settings/IniPreferenceStore.h"

#include "settings/PreferenceText.h"
#include "settings/SettingRanges.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMetaObject>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QVariant>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace {

Q_LOGGING_CATEGORY(lcPreferences, "tavro.preferences", QtWarningMsg)

constexpr QLatin1StringView kLiked("liked");
constexpr QLatin1StringView kVolume("vol");
constexpr QLatin1StringView kBass("bass");

// QSettings builds an "@Variant(...)" value as whatever type its bytes name,
// through QDataStream: a damaged file can make it ask for gigabytes (and so
// end the program) or build types that have no place here. The program never
// writes one, so its "@" becomes a control character that no written text
// holds (QSettings escapes those) and the value reads as text to skip.
constexpr char kDefused = '\x01';

// Returns the file to read: path itself (also when there is no file), or a
// defused copy in spare; empty, with why, when the file is there but cannot
// be read. Only a missing file reads as nothing saved: any other failure
// keeps the file, whatever it holds, from being replaced by the defaults.
QString defused(const QString& path, QTemporaryFile& spare, QString& why)
{
    static const QByteArray marker("@Variant(");
    struct stat status
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) {
        // No file, or a file where a folder should be: there is nothing to
        // lose, and a save makes the file or fails.
        if (errno == ENOENT || errno == ENOTDIR)
            return path;
        why = QString::fromLocal8Bit(std::strerror(errno));
        return {};
    }
    if (S_ISDIR(status.st_mode)) {
        why = QString::fromLocal8Bit(std::strerror(EISDIR));
        return {};
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        why = file.errorString();
        return {};
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        why = file.errorString();
        return {};
    }
    bool found = false;
    for (qsizetype at = bytes.indexOf(marker); at >= 0; at = bytes.indexOf(marker, at + 1)) {
        // "@@" is a written "@": "@@Variant(" is the text "@Variant(".
        if (at > 0 && bytes.at(at - 1) == '@')
            continue;
        bytes[at] = kDefused;
        found = true;
    }
    if (!found)
        return path;
    if (!spare.open() || spare.write(bytes) != bytes.size() || !spare.flush()) {
        why = spare.errorString();
        return {};
    }
    return spare.fileName();
}

// A link to the preference file (as from a folder of shared settings) stays
// a link: the file it leads to is the one replaced.
QString finalTarget(const QString& path)
{
    QFileInfo file(path);
    for (int depth = 0; depth < 40 && file.isSymLink(); ++depth)
        file.setFile(file.symLinkTarget());
    return file.isSymLink() ? path : file.filePath();
}

bool isDefused(const QString& text)
{
    return text.startsWith(QLatin1Char(kDefused));
}

// Keeps every text entry; anything else in the list is skipped, not fatal.
QStringList readLiked(const QVariant& value)
{
    QStringList liked;
    if (value.typeId() == QMetaType::QString) {
        // The INI format stores a one-entry list as a plain text.
        liked.append(value.toString());
    } else if (value.typeId() == QMetaType::QStringList) {
        liked = value.toStringList();
    } else if (value.typeId() == QMetaType::QVariantList) {
        for (const QVariant& entry : value.toList()) {
            if (entry.typeId() == QMetaType::QString)
                liked.append(entry.toString());
        }
    }
    liked.removeIf(isDefused);
    return liked;
}

double readVolume(const QVariant& value, double fallback)
{
    bool ok = false;
    const double volume = value.toDouble(&ok);
    if (!ok || std::isnan(volume))
        return fallback;
    return clampedVolume(volume);
}

int readBass(const QVariant& value, int fallback)
{
    bool ok = false;
    const double bass = value.toDouble(&ok);
    if (!ok || std::isnan(bass))
        return fallback;
    return static_cast<int>(std::clamp(std::round(bass), 0.0, double(kBassLevelMax)));
}

Preferences sanitised(const QSettings& settings)
{
    const Preferences defaults;
    Preferences preferences;
    preferences.liked = readLiked(settings.value(kLiked));
    preferences.volume = readVolume(settings.value(kVolume), defaults.volume);
    preferences.bass = readBass(settings.value(kBass), defaults.bass);
    return preferences;
}

} // namespace

IniPreferenceStore::IniPreferenceStore(QString path, QObject* parent)
    : PreferenceStore(parent), m_path(std::move(path)), m_lock(m_path + QStringLiteral(".lock"))
{
    m_io.setMaxThreadCount(1);
    // Held for the whole run, however long: only a holder that is gone
    // leaves a stale lock.
    m_lock.setStaleLockTime(0);
}

IniPreferenceStore::~IniPreferenceStore()
{
    // Likes are the user's data: a write already asked for still lands.
    m_io.waitForDone();
}

QString IniPreferenceStore::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/tavro-fm/preferences.ini");
}

std::optional<Preferences> IniPreferenceStore::read(const QString& path, QString* why)
{
    QTemporaryFile spare;
    QString problem;
    const QString readable = defused(path, spare, problem);
    if (!readable.isEmpty()) {
        const QSettings settings(readable, QSettings::IniFormat);
        if (settings.status() != QSettings::AccessError)
            return sanitised(settings);
        problem = QStringLiteral("it could not be read");
    }
    if (why)
        *why = problem;
    return std::nullopt;
}

bool IniPreferenceStore::write(const QString& path, const Preferences& preferences)
{
    // A fresh file holding the three keys alone, renamed over the old one:
    // what else the old file held (another program's keys, junk) is neither
    // read nor carried on, so a save costs the same whatever the file held,
    // and a crash in the middle leaves the old file or the new one whole.
    const QString target = finalTarget(path);
    const QFileInfo old(target);
    if (!QDir().mkpath(old.absolutePath()))
        return false;
    // Beside the old file, so the rename stays on one file system. A new
    // name each time: a save killed mid-way leaves no lock behind for the
    // next one to wait out.
    QTemporaryFile fresh(target + QStringLiteral(".XXXXXX"));
    const QByteArray text = preferenceText(preferences);
    // On disk before it replaces the old file, or a crash could leave an
    // empty one in its place.
    if (!fresh.open() || fresh.write(text) != text.size() || !fresh.flush() ||
        ::fsync(fresh.handle()) != 0)
        return false;
    if (old.exists() && !QFile::setPermissions(fresh.fileName(), old.permissions()))
        return false;
    if (std::rename(QFile::encodeName(fresh.fileName()).constData(),
                    QFile::encodeName(target).constData()) != 0)
        return false;
    fresh.setAutoRemove(false);
    return true;
}

void IniPreferenceStore::load(Loaded loaded)
{
    // The destructor waits for this task, so the store outlives it; a reply
    // posted to a store destroyed since is dropped by Qt.
    m_io.start([this, loaded = std::move(loaded)] {
        if (!hold()) {
            m_writable = false;
            qCWarning(lcPreferences).noquote()
                << QStringLiteral("TAVRO FM: another copy of the player holds the preferences in "
                                  "%1; this one reads them and saves nothing.")
                       .arg(QDir::toNativeSeparators(m_path));
        }
        QString why;
        std::optional<Preferences> preferences = read(m_path, &why);
        if (!preferences) {
            m_writable = false;
            qCWarning(lcPreferences).noquote()
                << QStringLiteral("TAVRO FM cannot read the preferences in %1 (%2); it runs with "
                                  "the defaults and leaves the file as it is.")
                       .arg(QDir::toNativeSeparators(m_path), why);
        }
        QMetaObject::invokeMethod(
            this, [loaded, preferences] { loaded(preferences); }, Qt::QueuedConnection);
    });
}

void IniPreferenceStore::save(const Preferences& preferences)
{
    const quint64 save = ++m_saves;
    m_io.start([this, save, preferences] {
        if (save == m_saves && m_writable)
            write(m_path, preferences);
    });
}

bool IniPreferenceStore::hold()
{
    // The lock needs its folder; a first run's saves would make it anyway.
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    // Any other failure (a read-only folder) is no other copy: its saves
    // fail on their own and keep the file as it is.
    return m_lock.tryLock(0) || m_lock.error() != QLockFile::LockFailedError;
}

void IniPreferenceStore::waitForSaves()
{
    m_io.waitForDone();
}
