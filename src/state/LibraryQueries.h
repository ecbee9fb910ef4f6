#pragma once

#include "catalogue/Catalogue.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <future>
#include <memory>

class ArtistIndex;
class SearchIndex;

// The song lists derived from the catalogue: the songs that match the search
// text, and the catalogue grouped by artist. Each list is kept up to date as
// its input changes, so reading it costs nothing.
class LibraryQueries
{
public:
    // The catalogue must outlive this object.
    explicit LibraryQueries(const Catalogue& songs);
    ~LibraryQueries();

    // Makes the search index and the grouping by artist on worker threads,
    // so that neither the first keystroke nor the first opening of the
    // artists grid waits for them: each a pass over the whole catalogue
    // (about 55 and 65 ms for 100,000 songs).
    void prepare();

    // The songs whose title or artist contains the query, in catalogue
    // order; the whole catalogue for an empty one.
    const QList<int>& matchingSongs() const { return m_matchingSongs; }
    void setQuery(const QString& query);

    // Made on first use, or ahead by prepare.
    const QStringList& artists() const;
    // The songs whose artist label is exactly this one, in catalogue order.
    const QList<int>& songsOf(const QString& artist) const;

private:
    const ArtistIndex& artistIndex() const;

    const Catalogue& m_songs;
    QList<int> m_matchingSongs;
    mutable std::unique_ptr<ArtistIndex> m_artistIndex;
    mutable std::future<std::unique_ptr<ArtistIndex>> m_pendingArtists;
    std::unique_ptr<SearchIndex> m_searchIndex;
    std::future<std::unique_ptr<SearchIndex>> m_pendingIndex;
};
