// The derived song lists on their own, checked against their plain
// definitions over a large catalogue of varied names, whichever way the
// indices behind them were made.
#include "state/LibraryQueries.h"

#include <QRandomGenerator>
#include <QSet>
#include <QTest>

#include <algorithm>

namespace {

// Names as a large library has them: mixed case, accents, other scripts,
// brackets, digits, doubled blanks, and entries without an artist.
QStringList variedFiles(int count)
{
    // Alpha and alpha, like the two spellings of éclair, differ in case alone: a search has to
    // find both, while the artist list has to keep them as separate labels.
    const QStringList artists = {
        QStringLiteral("Alpha"),        QStringLiteral("alpha"),      QStringLiteral("ÉCLAIR"),
        QStringLiteral("éclair"),       QStringLiteral("9 Lives"),    QStringLiteral("Zed & Co."),
        QStringLiteral("Straße"),       QStringLiteral("Дельта"),     QStringLiteral("東京"),
        QStringLiteral("The  Doubled"), QStringLiteral("(Brackets)"), QStringLiteral("mp3 Band"),
    };
    const QStringList words = {
        QStringLiteral("Song"),  QStringLiteral("song"),  QStringLiteral("(Live)"),
        QStringLiteral("Fifth"), QStringLiteral("ÉTÉ"),   QStringLiteral("ночь"),
        QStringLiteral("夜"),    QStringLiteral("Remix"), QStringLiteral("Part 2"),
        QStringLiteral("it's"),  QStringLiteral("100%"),  QStringLiteral("a"),
    };
    // The fixed seed keeps the names the same from run to run, so a failure can be repeated.
    // Adding or removing a draw below changes the names that follow.
    QRandomGenerator random(31);
    QStringList files;
    files.reserve(count);
    for (int i = 0; i < count; ++i) {
        // The running number at the end makes each name unique. It also lets the query 19999
        // single out the last of 20,000 songs, as no smaller number contains those digits.
        QString title = words.at(random.bounded(words.size())) + QLatin1Char(' ') +
                        words.at(random.bounded(words.size())) + QLatin1Char(' ') +
                        QString::number(i);
        // bounded(10) gives 0 to 9, so about one file in ten has no artist part before the title.
        if (random.bounded(10) == 0)
            files.append(title + QStringLiteral(".mp3"));
        else
            files.append(artists.at(random.bounded(artists.size())) + QStringLiteral(" - ") +
                         title + QStringLiteral(".mp3"));
    }
    return files;
}

const Catalogue& largeCatalogue()
{
    // Built on the first call and then shared, because making 20,000 songs for each row would be
    // slow. It is handed out as const, so one test cannot change it for the next, and it outlives
    // the LibraryQueries objects that refer to it.
    static const Catalogue songs(
        Deployment{variedFiles(20'000), QStringLiteral("https://songs.test/songs/"), {}});
    return songs;
}

// The songs by their definition: title or artist contains the query, both
// in lower case; the whole catalogue for an empty query.
QList<int> matchesOf(const QString& query, const Catalogue& songs)
{
    // This plain scan is the yardstick and uses no index. An empty string is contained in any
    // string, so an empty query needs no special case.
    const QString q = query.toLower();
    QList<int> found;
    for (int i = 0; i < songs.size(); ++i) {
        const Song& song = songs.at(i);
        // Title and artist are searched separately, so a query cannot match across the seam
        // between them. An index that joins the two has to keep that rule.
        if (song.title().toLower().contains(q) || song.artist().toLower().contains(q))
            found.append(i);
    }
    return found;
}

// The ways an index can come to exist before the first search. A second prepare() must leave the
// answers as they were.
enum class Making
{
    OnFirstUse,
    Prepared,
    PreparedTwice,
};

} // namespace

Q_DECLARE_METATYPE(Making)

class TestLibraryQueries : public QObject
{
    Q_OBJECT

private slots:
    void matchingSongsMatchTheDefinition_data()
    {
        QTest::addColumn<Making>("making");
        const std::pair<const char*, Making> makings[] = {
            {"on first use", Making::OnFirstUse},
            {"prepared", Making::Prepared},
            {"prepared twice", Making::PreparedTwice},
        };
        for (const auto& [name, making] : makings)
            QTest::newRow(name) << making;
    }

    void matchingSongsMatchTheDefinition()
    {
        QFETCH(Making, making);
        const Catalogue& songs = largeCatalogue();
        // Each row needs a LibraryQueries of its own; with a shared one the index of an earlier
        // row would be left over, and "on first use" would no longer test a first use.
        LibraryQueries queries(songs);
        if (making != Making::OnFirstUse)
            queries.prepare();
        // This row has already passed through the prepare() above, so here it gets its second.
        if (making == Making::PreparedTwice)
            queries.prepare();
        // With no query set yet, the list is the whole catalogue.
        QCOMPARE(queries.matchingSongs().size(), songs.size());
        // The queries run one after another through the same object, some unrelated to the one
        // before and one of them empty, so results wrongly kept from an earlier query would show.
        // Two blanks aim at the doubled blank in an artist's name, and "it's 1" reaches from a
        // word into what follows it.
        const QStringList typed = {
            QStringLiteral("a"),      QStringLiteral("ALPHA"),
            QStringLiteral("éclair"), QStringLiteral("été"),
            QStringLiteral("НОЧЬ"),   QStringLiteral("夜"),
            QStringLiteral("  "),     QStringLiteral("(live"),
            QStringLiteral("it's 1"), QStringLiteral("mp3"),
            QStringLiteral(".mp3"),   QStringLiteral("tavro"),
            QStringLiteral("straß"),  QStringLiteral("19999"),
            QStringLiteral("zzz"),    QString(),
            QStringLiteral("100%"),   QStringLiteral("s"),
        };
        for (const QString& query : typed) {
            queries.setQuery(query);
            QCOMPARE(queries.matchingSongs(), matchesOf(query, songs));
        }
    }

    void artistsAreEachLabelOnceInCodeUnitOrder_data()
    {
        QTest::addColumn<bool>("prepared");
        QTest::newRow("on first use") << false;
        QTest::newRow("prepared") << true;
    }

    void artistsAreEachLabelOnceInCodeUnitOrder()
    {
        QFETCH(bool, prepared);
        const Catalogue& songs = largeCatalogue();
        LibraryQueries queries(songs);
        if (prepared)
            queries.prepare();
        QSet<QString> labels;
        // The set drops repeated labels but keeps Alpha and alpha apart, as QString's equality
        // respects case. Its own order is unspecified, hence the sort below.
        for (const Song& song : songs.songs())
            labels.insert(song.artist());
        QStringList expected(labels.cbegin(), labels.cend());
        std::sort(expected.begin(), expected.end()); // QString's < compares code units
        QCOMPARE(queries.artists(), expected);
        int listed = 0;
        for (const QString& artist : expected) {
            const QList<int>& of = queries.songsOf(artist);
            // Ascending indices mean that an artist's songs come in catalogue order.
            QVERIFY(std::is_sorted(of.cbegin(), of.cend()));
            for (const int index : of)
                QCOMPARE(songs.at(index).artist(), artist);
            listed += int(of.size());
        }
        // The label check above sees just the songs that are listed; a song left out of its
        // artist's list shows up here, as a total below the catalogue's size.
        QCOMPARE(listed, songs.size());
        // No artist is spelled ALPHA in the generated names. Unlike the search, songsOf looks a
        // label up exactly, and an unknown one gives an empty list.
        QVERIFY(queries.songsOf(QStringLiteral("ALPHA")).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestLibraryQueries)
#include "tst_libraryqueries.moc"
