/*
 * Holds two lists in step with the catalogue, so a position in either is the song's catalogue
 * index.
 */
#include "catalogue/SearchIndex.h"

SearchIndex::SearchIndex(const Catalogue& songs)
{
    m_titles.reserve(songs.size());
    m_artists.reserve(songs.size());
    for (const Song& song : songs.songs()) {
        m_titles.append(song.title().toLower());
        m_artists.append(song.artist().toLower());
    }
}

QList<int> SearchIndex::match(const QString& query) const
{
    const QString q = query.toLower();
    QList<int> found;
    for (qsizetype i = 0; i < m_titles.size(); ++i) {
        // One test per song lists it once even when both match; an empty query matches every song.
        if (m_titles.at(i).contains(q) || m_artists.at(i).contains(q))
            found.append(int(i));
    }
    return found;
}
