// A second process for the preference tests, doing what the program does
// with its preference file where the test itself cannot:
//   prefhelper save-loop PATH   saves numbered, self-checking sets for ever,
//                               continuing from the set in the file; says
//                               "saving" once the first is written (the
//                               test then kills it at a random moment)
//   prefhelper like PATH FILE   loads the file as the player does, likes
//                               FILE once the stored settings are in, lets
//                               the save run, and prints the likes and the
//                               volume held in memory
//   prefhelper hold PATH        loads the file as the player does, says
//                               "holding", and runs until killed
//   prefhelper read PATH        prints, as JSON, the file's keys, the raw
//                               texts of "vol" and "bass", and what the
//                               program reads from it: a process of its own
//                               sees the disk, not QSettings' cache of the
//                               files this process has read or written
#include "catalogue/Catalogue.h"
#include "settings/IniPreferenceStore.h"
#include "state/UserSettings.h"
#include "support/PreferenceSet.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QTest>

#include <cstdio>

namespace {

int saveLoop(const QString& path)
{
    IniPreferenceStore store(path);
    const std::optional<Preferences> stored = IniPreferenceStore::read(path);
    const qint64 first = stored ? numberOf(*stored).value_or(0) + 1 : 1;
    for (qint64 n = first;; ++n) {
        store.save(preferenceSet(n));
        store.waitForSaves();
        if (n == first) {
            // The test kills only after this, so every kill finds a new set.
            std::printf("saving\n");
            std::fflush(stdout);
        }
    }
}

// The settings of a player over the file, once the stored ones are in.
bool loaded(UserSettings& settings)
{
    bool arrived = false;
    settings.load([&](UserSettings::Stored stored) {
        settings.take(std::move(stored));
        arrived = true;
    });
    return QTest::qWaitFor([&] { return arrived; }, 10000);
}

int like(const QString& path, const QString& file)
{
    const Catalogue songs(Deployment{{file}, QStringLiteral("https://127.0.0.1/"), {}});
    IniPreferenceStore store(path);
    UserSettings settings(songs, &store);
    if (!loaded(settings))
        std::printf("the stored settings never arrived\n");
    settings.toggleLike(file);
    store.waitForSaves();
    std::printf("memory: %s vol %g\n", qPrintable(settings.likes().files().join(QLatin1Char('|'))),
                settings.volume());
    return 0;
}

int hold(const QString& path)
{
    const Catalogue songs(Deployment{{}, QStringLiteral("https://127.0.0.1/"), {}});
    IniPreferenceStore store(path);
    UserSettings settings(songs, &store);
    if (!loaded(settings))
        return 1;
    std::printf("holding\n");
    std::fflush(stdout);
    return QCoreApplication::exec();
}

int read(const QString& path)
{
    const std::optional<Preferences> stored = IniPreferenceStore::read(path);
    const QSettings settings(path, QSettings::IniFormat);
    QJsonObject out{
        {QStringLiteral("keys"), QJsonArray::fromStringList(settings.allKeys())},
        {QStringLiteral("volText"), settings.value(QStringLiteral("vol")).toString()},
        {QStringLiteral("bassText"), settings.value(QStringLiteral("bass")).toString()},
        {QStringLiteral("readable"), stored.has_value()},
    };
    if (stored) {
        out.insert(QStringLiteral("liked"), QJsonArray::fromStringList(stored->liked));
        out.insert(QStringLiteral("volume"), stored->volume);
        out.insert(QStringLiteral("bass"), stored->bass);
    }
    std::printf("%s\n", QJsonDocument(out).toJson(QJsonDocument::Compact).constData());
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() == 3 && arguments.at(1) == QLatin1StringView("save-loop"))
        return saveLoop(arguments.at(2));
    if (arguments.size() == 3 && arguments.at(1) == QLatin1StringView("read"))
        return read(arguments.at(2));
    if (arguments.size() == 3 && arguments.at(1) == QLatin1StringView("hold"))
        return hold(arguments.at(2));
    if (arguments.size() == 4 && arguments.at(1) == QLatin1StringView("like"))
        return like(arguments.at(2), arguments.at(3));
    std::fprintf(stderr,
                 "usage: prefhelper save-loop PATH | like PATH FILE | hold PATH | read PATH\n");
    return 2;
}
