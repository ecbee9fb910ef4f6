// The preference file as the user's disk holds it: whatever is in it, reading
// never crashes and keeps every like it can read.
#include "settings/IniPreferenceStore.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString writeFile(const QTemporaryDir& dir, const QByteArray& text)
{
    const QString path = dir.filePath(QStringLiteral("prefs.ini"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        return {};
    return path;
}

} // namespace

class TestIniPreferenceStore : public QObject
{
    Q_OBJECT

private slots:
    void readsWhatItCan_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("liked");
        QTest::addColumn<double>("volume");
        QTest::addColumn<int>("bass");
        const QStringList none;
        QTest::newRow("empty file") << QByteArray() << none << 0.8 << 0;
        QTest::newRow("good") << QByteArray("[General]\nliked=a.mp3, b.mp3\nvol=0.35\nbass=4\n")
                              << QStringList{QStringLiteral("a.mp3"), QStringLiteral("b.mp3")}
                              << 0.35 << 4;
        QTest::newRow("one like") << QByteArray("[General]\nliked=Solo & [x].mp3\n")
                                  << QStringList{QStringLiteral("Solo & [x].mp3")} << 0.8 << 0;
        QTest::newRow("too loud") << QByteArray("[General]\nvol=7\nbass=42\n") << none << 1.0 << 10;
        QTest::newRow("below range")
            << QByteArray("[General]\nvol=-2\nbass=-3\n") << none << 0.0 << 0;
        QTest::newRow("words") << QByteArray("[General]\nvol=loud\nbass=lots\n") << none << 0.8
                               << 0;
        QTest::newRow("not a number")
            << QByteArray("[General]\nvol=nan\nbass=inf\n") << none << 0.8 << 10;
        QTest::newRow("liked not a list")
            << QByteArray("[General]\nliked=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x3)\n") << none << 0.8
            << 0;
        QTest::newRow("non-text entries skipped")
            << QByteArray("[General]\nliked=a.mp3, @Variant(\\0\\0\\0\\x2\\0\\0\\0\\x3), b.mp3\n")
            << QStringList{QStringLiteral("a.mp3"), QStringLiteral("b.mp3")} << 0.8 << 0;
        QTest::newRow("garbage") << QByteArray("\x01\xff[[[=\n==\nvol\n\0\0", 16) << none << 0.8
                                 << 0;
    }

    void readsWhatItCan()
    {
        QFETCH(QByteArray, text);
        QFETCH(QStringList, liked);
        QFETCH(double, volume);
        QFETCH(int, bass);
        QTemporaryDir dir;
        const std::optional<Preferences> read = IniPreferenceStore::read(writeFile(dir, text));
        QVERIFY(read);
        QCOMPARE(read->liked, liked);
        QCOMPARE(read->volume, volume);
        QCOMPARE(read->bass, bass);
    }

    void writesAndReadsBack_data()
    {
        QTest::addColumn<QStringList>("liked");
        QTest::newRow("none") << QStringList();
        QTest::newRow("one") << QStringList{QStringLiteral("Only, One; [x].mp3")};
        QTest::newRow("several") << QStringList{
            QStringLiteral("b.mp3"), QStringLiteral("Ünï ☂.mp3"), QStringLiteral("a.mp3")};
    }

    void writesAndReadsBack()
    {
        QFETCH(QStringList, liked);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("new folder/prefs.ini"));
        QVERIFY(IniPreferenceStore::write(path, Preferences{liked, 0.15, 9}));
        const std::optional<Preferences> read = IniPreferenceStore::read(path);
        QVERIFY(read);
        QCOMPARE(read->liked, liked);
        QCOMPARE(read->volume, 0.15);
        QCOMPARE(read->bass, 9);
    }

    void aReadOnlyFileIsLeftAlone()
    {
        QTemporaryDir dir;
        const QString path = writeFile(dir, QByteArray("[General]\nliked=keep.mp3\n"));
        QFile::setPermissions(path, QFile::ReadOwner);
        const QFile::Permissions folder = QFile::permissions(dir.path());
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
        if (QFile(path).open(QIODevice::WriteOnly))
            QSKIP("running with rights that ignore file permissions");
        QVERIFY(!IniPreferenceStore::write(path, Preferences{{}, 0.5, 1}));
        QFile::setPermissions(dir.path(), folder);
        QCOMPARE(IniPreferenceStore::read(path)->liked, QStringList{QStringLiteral("keep.mp3")});
    }

    void loadsOffTheGuiThreadAndSavesInOrder()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("prefs.ini"));
        {
            IniPreferenceStore store(path);
            for (int bass = 0; bass <= 10; ++bass)
                store.save(Preferences{{QStringLiteral("x.mp3")}, bass / 10.0, bass});
        } // the destructor waits for the saves
        IniPreferenceStore store(path);
        std::optional<Preferences> loaded;
        bool answered = false;
        store.load([&](std::optional<Preferences> preferences) {
            loaded = std::move(preferences);
            answered = true;
        });
        QVERIFY(!answered); // never answered from within load()
        QTRY_VERIFY(answered);
        QVERIFY(loaded);
        QCOMPARE(loaded->bass, 10);
        QCOMPARE(loaded->volume, 1.0);
    }
};

QTEST_GUILESS_MAIN(TestIniPreferenceStore)
#include "tst_inipreferencestore.moc"
