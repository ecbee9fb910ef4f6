// Entry parsing, address encoding, and the demo catalogue built into the program.
#include "catalogue/Catalogue.h"
#include "catalogue/SongParser.h"
#include "catalogue/UriComponent.h"

#include <QSet>
#include <QTest>

class TestCatalogue : public QObject
{
    Q_OBJECT

private slots:
    void parsesEntries_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("artist");
        const auto row = [](const char* entry, const char* title, const char* artist) {
            QTest::newRow(entry) << QString::fromUtf8(entry) << QString::fromUtf8(title)
                                 << QString::fromUtf8(artist);
        };
        row("Artist A - First Song.mp3", "First Song", "Artist A");
        row("Artist A - Second Song (Live).mp3", "Second Song (Live)", "Artist A");
        row("Artist A Ft. Artist B & Artist C - LOUD SONG [Official Video].mp3", "LOUD SONG",
            "Artist A Ft. Artist B & Artist C");
        row("Artist B - Third Song ft Artist C.mp3", "Third Song ft Artist C", "Artist B");
        row("Lonely Title.mp3", "Lonely Title", "TAVRO FM");
        row("lower case title_ (remix).mp3", "lower case title_ (remix)", "TAVRO FM");
        row("Artist D - X.Y.Z..mp3", "X.Y.Z.", "Artist D");
        // The ending is compared case-sensitively, so it stays in the title.
        row("Artist E - Loud.MP3", "Loud.MP3", "Artist E");
        row("a.b", "a.b", "TAVRO FM");
        row("", "", "TAVRO FM");
        row(".mp3", "", "TAVRO FM");
        row(" - Leading.mp3", " - Leading", "TAVRO FM");
        row("A - B - C.mp3", "B - C", "A");
        row("A - [Only Brackets].mp3", "", "A");
        row("[Lab] A - Song [x] mid [y] end.mp3", "Song  mid  end", "[Lab] A");
        row("No Sep [kept].mp3", "No Sep [kept]", "TAVRO FM");
        row("A - Open [bracket.mp3", "Open [bracket", "A");
        row("A  -   Spaced  .mp3", "Spaced", "A ");
        row("Ünïcødé Ärtist - Tïtle ☂.mp3", "Tïtle ☂", "Ünïcødé Ärtist");
    }

    void parsesEntries()
    {
        QFETCH(QString, entry);
        QFETCH(QString, title);
        QFETCH(QString, artist);
        const Song song = parseEntry(entry, QStringLiteral("https://h/songs/"));
        QCOMPARE(song.title(), title);
        QCOMPARE(song.artist(), artist);
        QCOMPARE(song.file(), entry);
    }

    void encodesUriComponents_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("encoded");
        const auto row = [](const char* text, const char* encoded) {
            QTest::newRow(text) << QString::fromUtf8(text) << QString::fromUtf8(encoded);
        };
        row("Artist A - Song [B&C].mp3", "Artist%20A%20-%20Song%20%5BB%26C%5D.mp3");
        row("AZaz09-_.!~*'()", "AZaz09-_.!~*'()");
        row("a/b?c=d#e+f,g;h:i@j$k%l", "a%2Fb%3Fc%3Dd%23e%2Bf%2Cg%3Bh%3Ai%40j%24k%25l");
        row("é", "%C3%A9");
        row("☂", "%E2%98%82");
        row("𝄞", "%F0%9D%84%9E");
        row("\"<>\\^`{|}", "%22%3C%3E%5C%5E%60%7B%7C%7D");
        row("", "");
    }

    void encodesUriComponents()
    {
        QFETCH(QString, text);
        QFETCH(QString, encoded);
        QCOMPARE(encodeUriComponent(text), encoded);
    }

    void songAddressIsBasePlusEncodedFile()
    {
        const Song song =
            parseEntry(QStringLiteral("A - B (c).mp3"), QStringLiteral("https://h:1/songs/"));
        QCOMPARE(song.url(), QStringLiteral("https://h:1/songs/A%20-%20B%20(c).mp3"));
        QCOMPARE(song.file(), QStringLiteral("A - B (c).mp3"));
    }

    void builtInDemoCatalogueHasItsShape()
    {
        const Deployment deployment = builtInDeployment();
        const Catalogue songs(deployment);
        QCOMPARE(songs.size(), 66);
        QVERIFY(deployment.songBaseUrl.startsWith(QStringLiteral("https://")));
        QVERIFY(deployment.songBaseUrl.endsWith(QStringLiteral("/songs/")));
        QSet<QString> artists;
        int withoutArtist = 0;
        for (int i = 0; i < songs.size(); ++i) {
            const Song& song = songs.at(i);
            artists.insert(song.artist());
            withoutArtist += song.artist() == QStringLiteral("TAVRO FM");
            QVERIFY(song.file().endsWith(QStringLiteral(".mp3")));
            if (i > 0)
                QVERIFY(QStringView(songs.at(i - 1).file()) < QStringView(song.file()));
        }
        QCOMPARE(artists.size(), 22);
        QCOMPARE(withoutArtist, 5);
    }
};

QTEST_APPLESS_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
