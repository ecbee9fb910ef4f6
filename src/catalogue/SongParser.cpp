/*
 * Splits a file name into artist and title; the song keeps the whole entry, ending included, since
 * its address is built from that.
 */
#include "catalogue/SongParser.h"

#include <QLatin1StringView>
#include <QStringView>

namespace {

constexpr QLatin1StringView kEnding(".mp3");
constexpr QLatin1StringView kSeparator(" - ");
constexpr QLatin1StringView kNoArtist("TAVRO FM");

// Removes every "[...]" (shortest match, left to right); an unclosed "[" stays.
QString withoutBracketed(QStringView text)
{
    QString out;
    out.reserve(text.size());
    qsizetype from = 0;
    while (from < text.size()) {
        const qsizetype open = text.indexOf(u'[', from);
        if (open < 0)
            break;
        const qsizetype close = text.indexOf(u']', open + 1);
        if (close < 0)
            break;
        // Spaces on both sides of a bracket stay: "One [x] Two" leaves two between the words.
        out.append(text.mid(from, open - from));
        from = close + 1;
    }
    out.append(text.mid(from));
    return out;
}

} // namespace

Song parseEntry(const QString& entry, const QString& baseUrl)
{
    QStringView name(entry);
    if (name.endsWith(kEnding, Qt::CaseSensitive))
        name.chop(kEnding.size());

    // The first separator decides: "A - B - C.mp3" gives artist "A" and title "B - C".
    const qsizetype sep = name.indexOf(kSeparator);
    // Catches no separator (-1) and one at the very start (0), which would leave the artist empty.
    if (sep < 1)
        return Song(name.toString(), kNoArtist, entry, baseUrl);

    const QStringView artist = name.left(sep);
    const QString title = withoutBracketed(name.mid(sep + kSeparator.size())).trimmed();
    return Song(title, artist.toString(), entry, baseUrl);
}
