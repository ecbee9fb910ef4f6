/*
 * Derives a whole set from its number and, the other way, takes the number from the second song's
 * name and recomputes the rest to compare.
 */
#include "support/PreferenceSet.h"

namespace {

const QString kAlwaysLiked = QStringLiteral("kept.mp3");

double volumeOf(qint64 n)
{
    return double(n % 1000) / 1000.0;
}

int bassOf(qint64 n)
{
    return int(n % 11);
}

} // namespace

// Set 1234 likes kept.mp3 and 1234.mp3, with volume 0.234 and bass 2.
Preferences preferenceSet(qint64 n)
{
    return Preferences{{kAlwaysLiked, QStringLiteral("%1.mp3").arg(n)}, volumeOf(n), bassOf(n)};
}

std::optional<qint64> numberOf(const Preferences& p)
{
    if (p.liked.size() != 2 || p.liked.at(0) != kAlwaysLiked ||
        !p.liked.at(1).endsWith(QLatin1StringView(".mp3")))
        return std::nullopt;
    bool ok = false;
    const qint64 n = p.liked.at(1).chopped(4).toLongLong(&ok);
    if (!ok || n < 1 || p.volume != volumeOf(n) || p.bass != bassOf(n))
        return std::nullopt;
    return n;
}
