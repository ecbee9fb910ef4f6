// The preference file as a user's disk may leave it: damaged, ill-typed,
// out of range, read-only, in a folder that is gone, or cut short by a crash
// in the middle of a save. Real files in a temporary folder throughout.
#include "settings/IniPreferenceStore.h"
#include "support/PreferenceSet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include <unistd.h>

namespace {

const QString kHelper = QStringLiteral(TAVRO_PREFHELPER);

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The file as a program starting afresh reads it. QSettings keeps the files
// it has read or written in a cache of its process, so a read here could
// show that rather than the disk.
QJsonObject readInFreshProcess(const QString& path)
{
    QProcess helper;
    helper.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    helper.start(kHelper, {QStringLiteral("read"), path});
    if (!helper.waitForFinished(20000) || helper.exitCode() != 0)
        return {};
    return QJsonDocument::fromJson(helper.readAllStandardOutput()).object();
}

Preferences preferencesOf(const QJsonObject& read)
{
    QStringList liked;
    for (const QJsonValue& file : read.value(QStringLiteral("liked")).toArray())
        liked.append(file.toString());
    return Preferences{liked, read.value(QStringLiteral("volume")).toDouble(-1),
                       read.value(QStringLiteral("bass")).toInt(-1)};
}

QStringList keysOf(const QJsonObject& read)
{
    QStringList keys;
    for (const QJsonValue& key : read.value(QStringLiteral("keys")).toArray())
        keys.append(key.toString());
    return keys;
}

// Bytes as a damaged disk or another program may leave them, with many
// line ends and "=" among them so that they parse as thousands of keys.
QByteArray binaryJunk(int size)
{
    QRandomGenerator random(1255);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& byte : bytes) {
        const quint32 roll = random.bounded(16);
        byte = roll == 0 ? '\n' : roll == 1 ? '=' : char(random.bounded(256));
    }
    return bytes;
}

QByteArray textJunk(int lines)
{
    QByteArray text("[General]\n");
    for (int i = 0; i < lines; ++i)
        text += "junk" + QByteArray::number(i) + "=left over by some other program\n";
    return text + "[Another%20Program]\nwindow=@Rect(0 0 640 480)\nliked=x.mp3\n";
}

bool canUnshare()
{
    QProcess probe;
    probe.start(QStringLiteral("unshare"), {QStringLiteral("--mount"), QStringLiteral("true")});
    return probe.waitForFinished() && probe.exitStatus() == QProcess::NormalExit &&
           probe.exitCode() == 0;
}

// How the helper is started so that the file or its folder is what the row
// says, also for root, who reads and writes through file permissions.
enum class Run
{
    AsIs,
    Unprivileged, // as another user than the file's owner
    ReadOnlyFolder,
};

// Starts the helper with args on path's folder made as run says; empty when
// this machine cannot make it so.
bool startHelper(QProcess& helper, const QString& folder, Run run, const QStringList& args)
{
    if (run == Run::Unprivileged && geteuid() == 0) {
        // The listener's own folder, with a file left behind by root.
        constexpr uid_t kNobody = 65534;
        if (QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty() ||
            ::chown(QFile::encodeName(folder).constData(), kNobody, kNobody) != 0)
            return false;
        helper.start(QStringLiteral("setpriv"),
                     QStringList{QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                                 QStringLiteral("--clear-groups"), kHelper} +
                         args);
        return true;
    }
    if (run == Run::ReadOnlyFolder && geteuid() == 0) {
        if (!canUnshare())
            return false;
        // Root writes through file permissions: make the folder a read-only
        // mount in a namespace of the helper's own.
        const QString script =
            QStringLiteral("mount --bind -o ro '%1' '%1' && exec \"$0\" \"$@\"").arg(folder);
        helper.start(QStringLiteral("unshare"),
                     QStringList{QStringLiteral("--mount"), QStringLiteral("sh"),
                                 QStringLiteral("-c"), script, kHelper} +
                         args);
        return true;
    }
    if (run == Run::ReadOnlyFolder &&
        !QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner))
        return false;
    helper.start(kHelper, args);
    return true;
}

// Everything in a folder, each entry with its bytes ("/" for a folder, "->"
// and the target for a link), to compare before and after.
QStringList contentsOf(const QString& folder)
{
    QStringList entries;
    const QDir dir(folder);
    for (const QFileInfo& entry : dir.entryInfoList(
             QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
        if (entry.isSymLink())
            entries.append(entry.fileName() + QStringLiteral(" -> ") + entry.symLinkTarget());
        else if (entry.isDir())
            entries.append(entry.fileName() + QStringLiteral("/ ") +
                           contentsOf(entry.filePath()).join(QLatin1Char(' ')));
        else
            entries.append(entry.fileName() + QLatin1Char(' ') +
                           QString::fromLatin1(readFile(entry.filePath()).toPercentEncoding()));
    }
    return entries;
}

} // namespace

class TestPreferenceFaults : public QObject
{
    Q_OBJECT

private slots:
    void readsWhatItCan_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("liked");
        QTest::addColumn<double>("volume");
        QTest::addColumn<int>("bass");
        const QStringList none;
        const QStringList two{QStringLiteral("a.mp3"), QStringLiteral("b.mp3")};
        QTest::newRow("empty") << QByteArray() << none << 0.8 << 0;
        QTest::newRow("garbage") << QByteArray("\xff\xfe\x00\x01\x9c\x80\x7f[[[\n\x00\x00=\xc3", 15)
                                 << none << 0.8 << 0;
        QTest::newRow("garbage around good likes")
            << QByteArray("\xff\xfe\x01junk\n[General]\nliked=a.mp3, b.mp3\n\x01\x02=\x03\n"
                          "vol=\xff\xfe\nbass=\x80\n")
            << two << 0.8 << 0;
        QTest::newRow("volume not a number")
            << QByteArray("[General]\nliked=a.mp3, b.mp3\nvol=loud\nbass=3\n") << two << 0.8 << 3;
        QTest::newRow("bass far out") << QByteArray("[General]\nbass=42\n") << none << 0.8 << 10;
        QTest::newRow("bass below") << QByteArray("[General]\nbass=-4\n") << none << 0.8 << 0;
        QTest::newRow("bass not whole") << QByteArray("[General]\nbass=3.6\n") << none << 0.8 << 4;
        QTest::newRow("bass a word") << QByteArray("[General]\nbass=max\n") << none << 0.8 << 0;
        QTest::newRow("likes a number")
            << QByteArray("[General]\nliked=3\n") << QStringList{QStringLiteral("3")} << 0.8 << 0;
        QTest::newRow("volume far out") << QByteArray("[General]\nvol=7\n") << none << 1.0 << 0;
        QTest::newRow("volume below") << QByteArray("[General]\nvol=-0.5\n") << none << 0.0 << 0;
        QTest::newRow("volume nan") << QByteArray("[General]\nvol=nan\n") << none << 0.8 << 0;
        QTest::newRow("volume inf") << QByteArray("[General]\nvol=inf\n") << none << 1.0 << 0;
        // A value naming a type for QDataStream to build is never built: it
        // is no text, so it is skipped like any other.
        QTest::newRow("likes a map")
            << QByteArray("[General]\nliked=@Variant(\\0\\0\\0\\b\\0\\0\\0\\0)\nvol=0.5\n") << none
            << 0.5 << 0;
        QTest::newRow("a like named like a value")
            << QByteArray(
                   "[General]\nliked=@@Variant(x).mp3, @Variant(\\0\\0\\0\\x2\\0\\0\\0\\x3)\n")
            << QStringList{QStringLiteral("@Variant(x).mp3")} << 0.8 << 0;
        QTest::newRow("volume as a float")
            << QByteArray("[General]\nvol=@Variant(\\0\\0\\0\\x87?\\x80\\0\\0)\nbass=2\n") << none
            << 0.8 << 2;
        QTest::newRow("likes in another group")
            << QByteArray("[other]\nliked=x.mp3\n[General]\nliked=a.mp3, b.mp3\n") << two << 0.8
            << 0;
    }

    void readsWhatItCan()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, liked);
        QFETCH(double, volume);
        QFETCH(int, bass);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("preferences.ini"));
        QVERIFY(writeFile(path, content));
        const std::optional<Preferences> read = IniPreferenceStore::read(path);
        QVERIFY(read.has_value());
        QCOMPARE(read->liked, liked);
        QCOMPARE(read->volume, volume);
        QCOMPARE(read->bass, bass);
    }

    void aValueAskingForGigabytesIsSkipped()
    {
        // Found by the fuzzer: QDataStream was told to build an image of
        // some 13 GB, and the allocation failure ended the program.
        const std::optional<Preferences> read = IniPreferenceStore::read(QStringLiteral(
            TAVRO_SOURCE_DIR "/tests/fuzz/corpus/preferences/variant-asks-for-gigabytes"));
        QVERIFY(read.has_value());
        QCOMPARE(read->liked, QStringList());
        QCOMPARE(read->volume, 0.8);
    }

    void aMissingFolderIsMadeOnSave()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("gone/deeper/preferences.ini"));
        const std::optional<Preferences> read = IniPreferenceStore::read(path);
        QVERIFY(read.has_value());
        QVERIFY(read->liked.isEmpty());
        QCOMPARE(read->volume, 0.8);
        const Preferences saved = preferenceSet(7);
        {
            IniPreferenceStore store(path);
            store.save(saved);
        }
        const std::optional<Preferences> back = IniPreferenceStore::read(path);
        QVERIFY(back.has_value());
        QCOMPARE(numberOf(*back), 7);
    }

    void aFolderThatCannotBeMadeLosesNothingInMemory()
    {
        QTemporaryDir dir;
        const QString blocker = dir.filePath(QStringLiteral("a file"));
        QVERIFY(writeFile(blocker, "not a folder"));
        const QString path = blocker + QStringLiteral("/preferences.ini");
        QVERIFY(!IniPreferenceStore::write(path, preferenceSet(1)));
        IniPreferenceStore store(path);
        store.save(preferenceSet(2));
        store.waitForSaves();
        QCOMPARE(readFile(blocker), QByteArray("not a folder"));
    }

    void aReadOnlyFileIsLeftAloneAndLikesStayInMemory()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("preferences.ini"));
        QVERIFY(IniPreferenceStore::write(path, preferenceSet(5)));
        const QByteArray before = readFile(path);
        QProcess helper;
        helper.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        const QStringList like{QStringLiteral("like"), path, QStringLiteral("new.mp3")};
        if (geteuid() != 0) {
            QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadUser));
            QVERIFY(QFile::setPermissions(dir.path(),
                                          QFileDevice::ReadOwner | QFileDevice::ReadUser |
                                              QFileDevice::ExeOwner | QFileDevice::ExeUser));
            helper.start(kHelper, like);
        } else if (canUnshare()) {
            // Root writes through file permissions: make the folder a
            // read-only mount in a namespace of the helper's own.
            const QString script =
                QStringLiteral("mount --bind -o ro '%1' '%1' && exec \"$0\" \"$@\"")
                    .arg(dir.path());
            helper.start(QStringLiteral("unshare"),
                         QStringList{QStringLiteral("--mount"), QStringLiteral("sh"),
                                     QStringLiteral("-c"), script, kHelper} +
                             like);
        } else {
            QSKIP("running as root without a way to make a read-only folder");
        }
        QVERIFY(helper.waitForFinished(20000));
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ExeOwner);
        QCOMPARE(helper.exitStatus(), QProcess::NormalExit);
        QCOMPARE(helper.exitCode(), 0);
        const QString output = QString::fromUtf8(helper.readAllStandardOutput());
        QVERIFY2(output.contains(QStringLiteral("memory: kept.mp3|5.mp3|new.mp3 vol")),
                 qPrintable(output));
        QCOMPARE(readFile(path), before);
    }

    // What a player finds in the file decides what it holds in memory, what
    // it writes and what it says: it likes "new.mp3" once the stored
    // settings are in. A file that is there but cannot be read is kept as it
    // is, and so is one that another running copy holds.
    void aFileStateDecidesWhatIsReadAndWritten_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QByteArray>("memory");
        QTest::addColumn<QByteArray>("after"); // empty: the folder as it was
        QTest::addColumn<QString>("said");     // empty: nothing
        const QByteArray kept("memory: kept.mp3|new.mp3 vol 0.4\n");
        const QByteArray fresh("memory: new.mp3 vol 0.8\n");
        const QByteArray both("[General]\nbass=5\nliked=kept.mp3, new.mp3\nvol=0.4\n");
        QTest::newRow("absent") << "absent" << fresh
                                << QByteArray("[General]\nbass=0\nliked=new.mp3\nvol=0.8\n")
                                << QString();
        QTest::newRow("readable") << "readable" << kept << both << QString();
        QTest::newRow("corrupt") << "corrupt" << kept << both << QString();
        QTest::newRow("unreadable by permissions")
            << "permissions" << fresh << QByteArray() << "Permission denied";
        QTest::newRow("a folder in its place")
            << "folder" << fresh << QByteArray() << "Is a directory";
        QTest::newRow("reads fail") << "io" << fresh << QByteArray() << "Input/output error";
        QTest::newRow("on a read-only folder")
            << "read-only folder" << kept << QByteArray() << QString();
        QTest::newRow("held by another copy")
            << "held" << kept << QByteArray() << "another copy of the player holds";
    }

    void aFileStateDecidesWhatIsReadAndWritten()
    {
        QFETCH(QString, state);
        QFETCH(QByteArray, memory);
        QFETCH(QByteArray, after);
        QFETCH(QString, said);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("preferences.ini"));
        const QByteArray good("[General]\nliked=kept.mp3\nvol=0.4\nbass=5\n");
        Run run = Run::AsIs;
        QProcess holder;
        if (state == QLatin1String("readable") || state == QLatin1String("held")) {
            QVERIFY(writeFile(path, good));
        } else if (state == QLatin1String("corrupt")) {
            QVERIFY(writeFile(path, binaryJunk(4096) + "\n" + good + textJunk(3)));
        } else if (state == QLatin1String("permissions")) {
            QVERIFY(writeFile(path, good));
            // As after one run under sudo: the listener cannot read it.
            QVERIFY(QFile::setPermissions(path, geteuid() == 0 ? QFileDevice::ReadOwner |
                                                                     QFileDevice::WriteOwner
                                                               : QFileDevice::Permissions()));
            run = Run::Unprivileged;
        } else if (state == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(path));
            QVERIFY(writeFile(path + QStringLiteral("/inside"), good));
        } else if (state == QLatin1String("io")) {
            // Reading a process's memory at address 0 fails with EIO.
            QVERIFY(QFile::link(QStringLiteral("/proc/self/mem"), path));
        } else if (state == QLatin1String("read-only folder")) {
            QVERIFY(writeFile(path, good));
            run = Run::ReadOnlyFolder;
        }
        if (state == QLatin1String("held")) {
            holder.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            holder.start(kHelper, {QStringLiteral("hold"), path});
            QVERIFY(holder.waitForReadyRead(20000));
            QCOMPARE(holder.readLine(), QByteArray("holding\n"));
        }
        const QStringList before = contentsOf(dir.path());

        QProcess helper;
        if (!startHelper(helper, dir.path(), run,
                         {QStringLiteral("like"), path, QStringLiteral("new.mp3")}))
            QSKIP("this machine cannot make the file or folder so");
        QVERIFY(helper.waitForFinished(20000));
        holder.kill();
        holder.waitForFinished();
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ExeOwner);
        QCOMPARE(helper.exitStatus(), QProcess::NormalExit);
        QCOMPARE(helper.exitCode(), 0);
        QCOMPARE(helper.readAllStandardOutput(), memory);
        const QString console = QString::fromLocal8Bit(helper.readAllStandardError());
        if (said.isEmpty()) {
            QVERIFY2(console.isEmpty(), qPrintable(console));
        } else {
            // Once, naming the file and why.
            QCOMPARE(console.count(QLatin1Char('\n')), 1);
            QVERIFY2(console.contains(path) && console.contains(said), qPrintable(console));
        }
        if (after.isEmpty()) {
            QCOMPARE(contentsOf(dir.path()), before);
        } else {
            // The file and nothing beside it: no lock or temporary file.
            QCOMPARE(readFile(path), after);
            QCOMPARE(
                QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                QStringList{QStringLiteral("preferences.ini")});
        }
    }

    void aSaveKeepsTheThreeKeysAndNothingElse_data()
    {
        QTest::addColumn<QByteArray>("content");
        const QByteArray good("[General]\nliked=a.mp3, \"b, c.mp3\"\nvol=0.35\nbass=4\n");
        QTest::newRow("text junk") << textJunk(20000) + good;
        QTest::newRow("binary junk") << binaryJunk(64 * 1024) + "\n" + good;
        QTest::newRow("likes also in another group") << "[other]\nliked=x.mp3\n" + good;
        QTest::newRow("ill-typed values")
            << QByteArray("[General]\nliked=@Variant(\\0\\0\\0\\b\\0\\0\\0\\0)\nvol=loud\n"
                          "bass=42\nextra=@Variant(\\0\\0\\0\\x87?\\x80\\0\\0)\n");
        QTest::newRow("a like named like a value")
            << QByteArray("[General]\nliked=@@Variant(x).mp3, plain.mp3\nvol=1\nbass=0\n");
        QTest::newRow("no file") << QByteArray();
    }

    void aSaveKeepsTheThreeKeysAndNothingElse()
    {
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("preferences.ini"));
        if (!content.isEmpty())
            QVERIFY(writeFile(path, content));
        // What the program holds after loading the file is what it saves.
        const Preferences before = preferencesOf(readInFreshProcess(path));
        QVERIFY(IniPreferenceStore::write(path, before));
        const QJsonObject after = readInFreshProcess(path);
        QCOMPARE(keysOf(after), (QStringList{QStringLiteral("bass"), QStringLiteral("liked"),
                                             QStringLiteral("vol")}));
        const Preferences read = preferencesOf(after);
        QCOMPARE(read.liked, before.liked);
        QCOMPARE(read.volume, before.volume);
        QCOMPARE(read.bass, before.bass);
        // Written as a number and a whole number, not as text or a value
        // for QDataStream to build.
        bool ok = false;
        QCOMPARE(after.value(QStringLiteral("volText")).toString().toDouble(&ok), before.volume);
        QVERIFY(ok);
        QCOMPARE(after.value(QStringLiteral("bassText")).toString().toInt(&ok), before.bass);
        QVERIFY(ok);
        // Nothing beside it: no temporary file or lock is left over.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("preferences.ini")});
    }

    void aSaveKeepsEveryLikeWhateverItsName()
    {
        QStringList liked{QStringLiteral("a, b.mp3"),
                          QStringLiteral("\"quoted\".mp3"),
                          QStringLiteral(" leading and trailing .mp3"),
                          QStringLiteral("x=y;z.mp3"),
                          QStringLiteral("back\\slash.mp3"),
                          QStringLiteral("@sign.mp3"),
                          QStringLiteral("Ünï ☂ 🎵.mp3"),
                          QStringLiteral("[General].mp3"),
                          QStringLiteral("tab\there.mp3"),
                          QStringLiteral("%20.mp3")};
        for (int i = 0; i < 100'000; ++i)
            liked.append(QStringLiteral("Artist %1 - Title, Part %2.mp3").arg(i % 997).arg(i));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("preferences.ini"));
        QVERIFY(writeFile(path, textJunk(1000)));
        QVERIFY(IniPreferenceStore::write(path, Preferences{liked, 0.25, 7}));
        const Preferences read = preferencesOf(readInFreshProcess(path));
        QCOMPARE(read.liked, liked);
        QCOMPARE(read.volume, 0.25);
        QCOMPARE(read.bass, 7);
    }

    void aLinkedFileStaysALinkWithItsPermissions()
    {
        QTemporaryDir dir;
        const QString real = dir.filePath(QStringLiteral("shared/preferences.ini"));
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("shared"))));
        QVERIFY(writeFile(real, textJunk(10)));
        // Not the permissions a new temporary file gets.
        QVERIFY(QFile::setPermissions(real, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ReadGroup));
        const QFile::Permissions permissions = QFile::permissions(real);
        const QString link = dir.filePath(QStringLiteral("preferences.ini"));
        QVERIFY(QFile::link(real, link));
        QVERIFY(IniPreferenceStore::write(link, preferenceSet(3)));
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(numberOf(preferencesOf(readInFreshProcess(real))), 3);
        QCOMPARE(QFile::permissions(real), permissions);
    }

    void aBurstOfSavesEndsWithTheLast()
    {
        // As from a volume slider dragged to and fro: far more saves than
        // the disk can take one by one.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("preferences.ini"));
        IniPreferenceStore store(path);
        constexpr qint64 kSaves = 3000;
        for (qint64 n = 1; n <= kSaves; ++n)
            store.save(preferenceSet(n));
        store.waitForSaves();
        const std::optional<Preferences> read = IniPreferenceStore::read(path);
        QVERIFY(read.has_value());
        QCOMPARE(numberOf(*read), kSaves);
    }

    void aSaveCutShortLeavesTheOldSetOrTheNew()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("preferences.ini"));
        // Set 1 among junk keys, so the first save also sheds them.
        QVERIFY(writeFile(path, textJunk(5000) + "[General]\nliked=kept.mp3, 1.mp3\nvol=0.001\n"
                                                 "bass=1\n"));
        qint64 last = 1;
        constexpr int kKills = 40;
        for (int i = 0; i < kKills; ++i) {
            QProcess helper;
            helper.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            helper.start(kHelper, {QStringLiteral("save-loop"), path});
            QVERIFY(helper.waitForReadyRead(45000));
            QCOMPARE(helper.readLine(), QByteArray("saving\n"));
            // Into the saving, at a random moment.
            QTest::qWait(int(QRandomGenerator::global()->bounded(30)));
            ::kill(pid_t(helper.processId()), SIGKILL);
            QVERIFY(helper.waitForFinished());
            const QJsonObject read = readInFreshProcess(path);
            QVERIFY(read.value(QStringLiteral("readable")).toBool());
            QCOMPARE(keysOf(read).size(), 3);
            const std::optional<qint64> n = numberOf(preferencesOf(read));
            QVERIFY2(n.has_value(), readFile(path).constData());
            QVERIFY2(*n > last, qPrintable(QStringLiteral("%1 after %2").arg(*n).arg(last)));
            last = *n;
        }
    }
};

QTEST_GUILESS_MAIN(TestPreferenceFaults)
#include "tst_preferencefaults.moc"
