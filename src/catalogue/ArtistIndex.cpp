/*
 * Groups songs by their index, so the lists make sense only beside the catalogue they were built
 * from.
 */
#include "catalogue/ArtistIndex.h"

#include <algorithm>

ArtistIndex::ArtistIndex(const Catalogue& songs)
{
    m_songs.reserve(songs.size());
    for (int i = 0; i < songs.size(); ++i)
        m_songs[songs.at(i).artist()].append(i);
    // A hash yields its keys in no fixed order, hence the sort.
    m_artists = m_songs.keys();
    std::sort(m_artists.begin(), m_artists.end(),
              [](const QString& a, const QString& b) { return QStringView(a) < QStringView(b); });
}

const QList<int>& ArtistIndex::songsOf(const QString& artist) const
{
    // Static because the caller gets a reference, which must outlive this call.
    static const QList<int> kNone;
    const auto it = m_songs.constFind(artist);
    return it == m_songs.cend() ? kNone : *it;
}
