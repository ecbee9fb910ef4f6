// The preference file as the user's disk holds it: whatever is in it, reading
// never crashes and keeps every like it can read.
#include "settings/IniPreferenceStore.h"
#include "settings/PreferenceText.h"

#include <QFile>
#include <QRandomGenerator>
#include <QSettings>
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

// What QSettings itself writes for the three keys.
QByteArray qsettingsText(const Preferences& preferences)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("qsettings.ini"));
    {
        QSettings settings(path, QSettings::IniFormat);
        settings.setValue(QStringLiteral("liked"), preferences.liked);
        settings.setValue(QStringLiteral("vol"), preferences.volume);
        settings.setValue(QStringLiteral("bass"), preferences.bass);
    }
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Texts of every UTF-16 code unit a file name can hold, surrogate halves
// alone and in pairs included, each beside a hex digit that could run into
// an escape before it.
QStringList everyCodeUnit()
{
    QStringList texts;
    QRandomGenerator random(20261216);
    for (int i = 0; i < 3000; ++i) {
        QString text;
        const int length = random.bounded(1, 12);
        for (int k = 0; k < length; ++k) {
            const int pick = random.bounded(6);
            const char16_t unit = pick == 0   ? char16_t(random.bounded(0x20))
                                  : pick == 1 ? u"0aF;,= \\\"@"[random.bounded(10)]
                                  : pick == 2 ? char16_t(random.bounded(0xD800, 0xE000))
                                  : pick == 3 ? char16_t(random.bounded(0x7F, 0x800))
                                              : char16_t(random.bounded(0x20, 0x10000));
            text.append(QChar(unit));
        }
        texts.append(text);
    }
    return texts;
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

    // Files written by QSettings before, and QSettings reading this one's:
    // the text must be the same to the byte.
    void writesWhatQSettingsWrites_data()
    {
        QTest::addColumn<QStringList>("liked");
        QTest::addColumn<double>("volume");
        QTest::addColumn<int>("bass");
        QTest::newRow("none") << QStringList() << 0.8 << 0;
        QTest::newRow("one empty") << QStringList{QString()} << 0.0 << 10;
        QTest::newRow("one") << QStringList{QStringLiteral("Only, One; [x].mp3")} << 1.0 << 3;
        QTest::newRow("odd names") << QStringList{QStringLiteral(" leading.mp3"),
                                                  QStringLiteral("trailing.mp3 "),
                                                  QStringLiteral("\"q\" \\ b.mp3"),
                                                  QStringLiteral("a=b.mp3"),
                                                  QStringLiteral("@Variant(x)"),
                                                  QStringLiteral("@ByteArray(y)"),
                                                  QStringLiteral("@"),
                                                  QStringLiteral("@@twice"),
                                                  QStringLiteral("#hash.mp3"),
                                                  QStringLiteral("Ünï ☂ 🎵.mp3"),
                                                  QStringLiteral("[General].mp3"),
                                                  QString(),
                                                  QStringLiteral("%20 %U0041.mp3"),
                                                  QStringLiteral("\x7f\u2028.mp3")}
                                   << 0.1 + 0.2 << 7;
        QTest::newRow("every code unit") << everyCodeUnit() << 1e-7 << 1;
    }

    void writesWhatQSettingsWrites()
    {
        QFETCH(QStringList, liked);
        QFETCH(double, volume);
        QFETCH(int, bass);
        const Preferences preferences{liked, volume, bass};
        QCOMPARE(preferenceText(preferences), qsettingsText(preferences));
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
