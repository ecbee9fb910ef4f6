#include "settings/IniPreferenceStore.h"

#include "settings/PreferenceText.h"
#include "settings/SettingRanges.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <unistd.h>

namespace {

constexpr QLatin1StringView kLiked("liked");
constexpr QLatin1StringView kVolume("vol");
constexpr QLatin1StringView kBass("bass");

// QSettings builds an "@Variant(...)" value as whatever type its bytes name,
// through QDataStream: a damaged file can make it ask for gigabytes (and so
// end the program) or build types that have no place here. The program never
// writes one, so its "@" becomes a control character that no written text
// holds (QSettings escapes those) and the value reads as text to skip.
// Returns the file to read: path itself, or a defused copy in spare.
constexpr char kDefused = '\x01';

QString defused(const QString& path, QTemporaryFile& spare)
{
    static const QByteArray marker("@Variant(");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return path;
    QByteArray bytes = file.readAll();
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
    if (!spare.open() || spare.write(bytes) != bytes.size() || !spare.flush())
        return QString();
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

} // namespace

IniPreferenceStore::IniPreferenceStore(QString path, QObject* parent)
    : PreferenceStore(parent), m_path(std::move(path))
{
    m_io.setMaxThreadCount(1);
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

std::optional<Preferences> IniPreferenceStore::read(const QString& path)
{
    QTemporaryFile spare;
    const QString readable = defused(path, spare);
    if (readable.isEmpty())
        return std::nullopt;
    const QSettings settings(readable, QSettings::IniFormat);
    if (settings.status() == QSettings::AccessError)
        return std::nullopt;
    const Preferences defaults;
    Preferences preferences;
    preferences.liked = readLiked(settings.value(kLiked));
    preferences.volume = readVolume(settings.value(kVolume), defaults.volume);
    preferences.bass = readBass(settings.value(kBass), defaults.bass);
    return preferences;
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
        std::optional<Preferences> preferences = read(m_path);
        QMetaObject::invokeMethod(
            this, [loaded, preferences] { loaded(preferences); }, Qt::QueuedConnection);
    });
}

void IniPreferenceStore::save(const Preferences& preferences)
{
    const quint64 save = ++m_saves;
    m_io.start([this, save, preferences] {
        if (save == m_saves)
            write(m_path, preferences);
    });
}

void IniPreferenceStore::waitForSaves()
{
    m_io.waitForDone();
}
