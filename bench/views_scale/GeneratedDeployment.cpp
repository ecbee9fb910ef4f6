/*
 * Builds a pseudo-random song catalogue in memory and writes it out as two text files. A seeded
 * generator drives every choice, so the same arguments in the same build give the same catalogue.
 * Distinct artist labels are made first, then titles are joined to them until the asked number of
 * unique entries is reached, and the result is sorted. All draws come from one random stream, so
 * adding, removing or reordering a single draw changes everything generated after it.
 */
#include "GeneratedDeployment.h"

#include <QFile>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <random>

namespace {

// Pieces of names, as UTF-8.
const char* const kWords[] = {
    "Neon",       "Static",       "Velvet",   "Ghost",     "Orbit",  "Cobalt",    "Haze",
    "Ember",      "Motörhead",    "Beyoncé",  "Sigur Rós", "Mø",     "Zoë",       "Ærø",
    "Кино",       "Волна",        "Гроза",    "東京",      "夜の街", "서울",      "노을",
    "نور",        "שקט",          "Ελπίδα",   "Đêm",       "Çay",    "Łódź",      "🔥",
    "𝔸𝕝𝕡𝕙𝕒",      "AC/DC",        "!!!",      "$uicide",   "#1",     "+/-",       "O'Neil",
    "\"Quoted\"", "a\\b",         "x;y",      "[bracket",  "close]", "50%",       "@home",
    "Ünïcödé",    "façade",       "naïve",    "São Paulo", "Ñandú",  "ǅemal",     "the",
    "of",         "and",          "DJ",       "MC",        "Lil",    "Orchestra", "Quartet",
    "Collective", "Sound System", "Brothers", "Band",
};
const char* const kJoins[] = {" feat. ", " ft. ", " & ", " x ", " and ", " vs. ", ", "};
const char* const kSuffixes[] = {
    " [Official Video]", " [Remastered 2011]",
    " (Live)",           " (Radio Edit)",
    " - Radio Edit",     " (feat. Someone)",
    " [HD] [Lyrics]",    " (Demo) [Bonus Track]",
    " (Remix)",          " - Live at the Ölympia, 1977",
};
constexpr int kWordCount = int(std::size(kWords));

class Namer
{
public:
    explicit Namer(unsigned seed) : m_random(seed) {}

    // Both ends of the distribution are inclusive, hence below - 1; below must be at least 1.
    int uniform(int below) { return std::uniform_int_distribution<int>(0, below - 1)(m_random); }
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(m_random) < p; }

    QString words(int least, int most)
    {
        // words(1, 3) draws 0 to 2 and adds 1, so it gives one to three words. The same word may
        // come up twice.
        const int n = least + uniform(most - least + 1);
        QString text;
        for (int i = 0; i < n; ++i) {
            if (i > 0)
                text += QLatin1Char(' ');
            text += QString::fromUtf8(kWords[uniform(kWordCount)]);
        }
        return text;
    }

    QString artist()
    {
        QString name = words(1, 3);
        if (chance(0.15))
            name += QString::fromUtf8(kJoins[uniform(int(std::size(kJoins)))]) + words(1, 2);
        if (chance(0.02))
            name = words(12, 20); // a label that will not fit any tile
        if (chance(0.05))
            name = name.toLower();
        if (chance(0.01))
            name += QLatin1Char(' '); // spaces before the separator stay in the label
        return name;
    }

    // The " - " inside some suffixes gives an entry a second separator, after the one that joins
    // label and title.
    QString title()
    {
        QString name = words(1, 5);
        if (chance(0.3))
            name += QString::fromUtf8(kSuffixes[uniform(int(std::size(kSuffixes)))]);
        if (chance(0.02))
            name = words(25, 40);
        return name;
    }

    // Skewed towards the first labels: a few have hundreds of songs.
    int skewed(int below)
    {
        // The fourth power pushes picks to the front: with below = 20,000, u = 0.5 gives 0.0625 *
        // 20,000 = 1250, so half of all picks land in the first 1250 labels. The min keeps the
        // index in range should the product round up to below.
        const double u = std::uniform_real_distribution<double>(0, 1)(m_random);
        return std::min(below - 1, int(below * std::pow(u, 4)));
    }

private:
    std::mt19937 m_random;
};

} // namespace

QStringList generatedEntries(int count, int labels, unsigned seed)
{
    Namer namer(seed);
    QStringList artists;
    QSet<QString> seenArtists;
    // Labels are made until there are enough; the station's own songs make
    // "TAVRO FM" one more.
    while (artists.size() < labels - 1) {
        QString name = namer.artist();
        // The number is the count of labels so far. A name that still clashes is thrown away, and
        // the loop draws another.
        if (seenArtists.contains(name))
            name += QStringLiteral(" %1").arg(artists.size());
        if (name.contains(QLatin1StringView(" - ")) || seenArtists.contains(name))
            continue;
        seenArtists.insert(name);
        artists.append(name);
    }
    QSet<QString> seen;
    QStringList entries;
    entries.reserve(count);
    const auto add = [&](QString entry) {
        // The 4 is the length of ".mp3", so the number goes before the extension: as entry 1234, a
        // repeated "A - B.mp3" becomes "A - B (1234).mp3". If that is taken too, nothing is added.
        if (seen.contains(entry))
            entry.insert(entry.size() - 4, QStringLiteral(" (%1)").arg(entries.size()));
        if (!seen.contains(entry)) {
            seen.insert(entry);
            entries.append(entry);
        }
    };
    const QString mp3 = QStringLiteral(".mp3");
    // Every label once, then the rest by the skewed pick; one song in twenty
    // is a station song without an artist.
    for (qsizetype i = 0; i < artists.size() && entries.size() < count; ++i)
        add(artists.at(i) + QStringLiteral(" - ") + namer.title() + mp3);
    // Counts entries kept, not attempts, so dropped duplicates do not shorten the catalogue. The
    // pick needs at least one label in artists, so labels must be 2 or more here.
    while (entries.size() < count) {
        if (namer.chance(0.05))
            add(namer.title() + mp3);
        else
            add(artists.at(namer.skewed(int(artists.size()))) + QStringLiteral(" - ") +
                namer.title() + mp3);
    }
    entries.sort(Qt::CaseSensitive);
    return entries;
}

// The folder must exist already, since opening a QFile creates no directories. Existing files are
// overwritten.
bool writeDeployment(const QString& folder, const QStringList& entries, const QString& baseUrl)
{
    QFile songs(folder + QStringLiteral("/songs.txt"));
    QFile base(folder + QStringLiteral("/base-url.txt"));
    if (!songs.open(QIODevice::WriteOnly) || !base.open(QIODevice::WriteOnly))
        return false;
    songs.write(entries.join(QLatin1Char('\n')).toUtf8() + '\n');
    base.write(baseUrl.toUtf8() + '\n');
    // QFile buffers its writes, so a full disk may show only here; the flush results are what tell
    // the caller.
    return songs.flush() && base.flush();
}
