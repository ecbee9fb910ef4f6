// A second process for the preference tests, doing what the program does
// with its preference file where the test itself cannot:
//   prefhelper save-loop PATH   saves numbered, self-checking sets for ever,
//                               continuing from the set in the file; says
//                               "saving" once the first is written (the
//                               test then kills it at a random moment)
//   prefhelper like PATH FILE   loads the file (which holds likes) into a
//                               player state, likes FILE, lets the save run,
//                               and prints the likes held in memory
//   prefhelper read PATH        prints, as JSON, the file's keys, the raw
//                               texts of "vol" and "bass", and what the
//                               program reads from it: a process of its own
//                               sees the disk, not QSettings' cache of the
//                               files this process has read or written
#include "catalogue/Catalogue.h"
#include "settings/IniPreferenceStore.h"
#include "state/PlayerScreenState.h"
#include "support/FakeEngine.h"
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

int like(const QString& path, const QString& file)
{
    const Catalogue songs(Deployment{{file}, QStringLiteral("https://127.0.0.1/"), {}});
    IniPreferenceStore store(path);
    PlayerScreenState state(songs, std::make_unique<FakeEngine>(), &store);
    state.initState();
    // The file given always holds likes: wait for them to arrive.
    if (!QTest::qWaitFor([&] { return !state.liked().isEmpty(); }, 5000))
        std::printf("the stored likes never arrived\n");
    state.toggleLike(file);
    store.waitForSaves();
    std::printf("memory: %s\n", qPrintable(state.liked().join(QLatin1Char('|'))));
    return 0;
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
    if (arguments.size() == 4 && arguments.at(1) == QLatin1StringView("like"))
        return like(arguments.at(2), arguments.at(3));
    std::fprintf(stderr, "usage: prefhelper save-loop PATH | like PATH FILE | read PATH\n");
    return 2;
}
