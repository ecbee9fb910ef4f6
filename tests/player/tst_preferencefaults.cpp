// The preference file as a user's disk may leave it: damaged, ill-typed,
// out of range, read-only, in a folder that is gone, or cut short by a crash
// in the middle of a save. Real files in a temporary folder throughout.
#include "player/SettingsStore.h"
#include "support/PreferenceSet.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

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

bool canUnshare()
{
    QProcess probe;
    probe.start(QStringLiteral("unshare"), {QStringLiteral("--mount"), QStringLiteral("true")});
    return probe.waitForFinished() && probe.exitStatus() == QProcess::NormalExit &&
           probe.exitCode() == 0;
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
        const std::optional<Preferences> read = SettingsStore::read(path);
        QVERIFY(read.has_value());
        QCOMPARE(read->liked, liked);
        QCOMPARE(read->volume, volume);
        QCOMPARE(read->bass, bass);
    }

    void aValueAskingForGigabytesIsSkipped()
    {
        // Found by the fuzzer: QDataStream was told to build an image of
        // some 13 GB, and the allocation failure ended the program.
        const std::optional<Preferences> read = SettingsStore::read(QStringLiteral(
            TAVRO_SOURCE_DIR "/tests/fuzz/corpus/preferences/variant-asks-for-gigabytes"));
        QVERIFY(read.has_value());
        QCOMPARE(read->liked, QStringList());
        QCOMPARE(read->volume, 0.8);
    }

    void aMissingFolderIsMadeOnSave()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("gone/deeper/preferences.ini"));
        const std::optional<Preferences> read = SettingsStore::read(path);
        QVERIFY(read.has_value());
        QVERIFY(read->liked.isEmpty());
        QCOMPARE(read->volume, 0.8);
        const Preferences saved = preferenceSet(7);
        {
            SettingsStore store(path);
            store.save(saved);
        }
        const std::optional<Preferences> back = SettingsStore::read(path);
        QVERIFY(back.has_value());
        QCOMPARE(numberOf(*back), 7);
    }

    void aFolderThatCannotBeMadeLosesNothingInMemory()
    {
        QTemporaryDir dir;
        const QString blocker = dir.filePath(QStringLiteral("a file"));
        QVERIFY(writeFile(blocker, "not a folder"));
        const QString path = blocker + QStringLiteral("/preferences.ini");
        QVERIFY(!SettingsStore::write(path, preferenceSet(1)));
        SettingsStore store(path);
        store.save(preferenceSet(2));
        store.waitForSaves();
        QCOMPARE(readFile(blocker), QByteArray("not a folder"));
    }

    void aReadOnlyFileIsLeftAloneAndLikesStayInMemory()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("preferences.ini"));
        QVERIFY(SettingsStore::write(path, preferenceSet(5)));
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
        QVERIFY2(output.contains(QStringLiteral("memory: kept.mp3|5.mp3|new.mp3\n")),
                 qPrintable(output));
        QCOMPARE(readFile(path), before);
    }

    void aBurstOfSavesEndsWithTheLast()
    {
        // As from a volume slider dragged to and fro: far more saves than
        // the disk can take one by one.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("preferences.ini"));
        SettingsStore store(path);
        constexpr qint64 kSaves = 3000;
        for (qint64 n = 1; n <= kSaves; ++n)
            store.save(preferenceSet(n));
        store.waitForSaves();
        const std::optional<Preferences> read = SettingsStore::read(path);
        QVERIFY(read.has_value());
        QCOMPARE(numberOf(*read), kSaves);
    }

    void aSaveCutShortLeavesTheOldSetOrTheNew()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("preferences.ini"));
        QVERIFY(SettingsStore::write(path, preferenceSet(1)));
        qint64 last = 1;
        constexpr int kKills = 40;
        for (int i = 0; i < kKills; ++i) {
            QProcess helper;
            helper.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            helper.start(kHelper, {QStringLiteral("save-loop"), path});
            // A kill while QSettings writes its lock file leaves one it
            // cannot read, which it takes for stale only after 30 s.
            QVERIFY(helper.waitForReadyRead(45000));
            QCOMPARE(helper.readLine(), QByteArray("saving\n"));
            // Into the saving, at a random moment.
            QTest::qWait(int(QRandomGenerator::global()->bounded(30)));
            ::kill(pid_t(helper.processId()), SIGKILL);
            QVERIFY(helper.waitForFinished());
            const std::optional<Preferences> read = SettingsStore::read(path);
            QVERIFY(read.has_value());
            const std::optional<qint64> n = numberOf(*read);
            QVERIFY2(n.has_value(), readFile(path).constData());
            QVERIFY2(*n > last, qPrintable(QStringLiteral("%1 after %2").arg(*n).arg(last)));
            last = *n;
        }
    }
};

QTEST_GUILESS_MAIN(TestPreferenceFaults)
#include "tst_preferencefaults.moc"
