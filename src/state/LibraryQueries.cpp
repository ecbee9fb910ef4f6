/*
 * Builds each of two catalogue indexes at most once, on a worker thread when prepare started it
 * and otherwise on the caller's thread at first need. A lookup that finds a build still running
 * waits for it and keeps the result. The match list is recomputed only by setQuery, so reading it
 * between queries does no work.
 */
#include "state/LibraryQueries.h"

#include "catalogue/ArtistIndex.h"
#include "catalogue/SearchIndex.h"

#include <numeric>
#include <system_error>

LibraryQueries::LibraryQueries(const Catalogue& songs) : m_songs(songs)
{
    // Fills the match list with the whole catalogue, which needs no search index.
    setQuery(QString());
}

LibraryQueries::~LibraryQueries() = default;

void LibraryQueries::prepare()
{
    if (m_searchIndex || m_pendingIndex.valid())
        return;
    // The copy shares the songs' data, which neither thread changes.
    try {
        m_pendingIndex = std::async(
            std::launch::async, [songs = m_songs] { return std::make_unique<SearchIndex>(songs); });
        if (!m_artistIndex) {
            m_pendingArtists = std::async(std::launch::async, [songs = m_songs] {
                return std::make_unique<ArtistIndex>(songs);
            });
        }
    } catch (const std::system_error&) {
        // No thread to spare: the first keystroke and the first opening of
        // the grid make them instead.
    }
}

void LibraryQueries::setQuery(const QString& query)
{
    if (query.isEmpty()) {
        m_matchingSongs.resize(m_songs.size());
        std::iota(m_matchingSongs.begin(), m_matchingSongs.end(), 0);
        return;
    }
    if (!m_searchIndex) {
        // Taking the result blocks until the worker is done and leaves the future invalid, so the
        // index must be stored and checked first.
        m_searchIndex =
            m_pendingIndex.valid() ? m_pendingIndex.get() : std::make_unique<SearchIndex>(m_songs);
    }
    m_matchingSongs = m_searchIndex->match(query);
}

const ArtistIndex& LibraryQueries::artistIndex() const
{
    // Fills mutable members without a lock, so the calls must stay on one thread.
    if (!m_artistIndex) {
        m_artistIndex = m_pendingArtists.valid() ? m_pendingArtists.get()
                                                 : std::make_unique<ArtistIndex>(m_songs);
    }
    return *m_artistIndex;
}

const QStringList& LibraryQueries::artists() const
{
    return artistIndex().artists();
}

const QList<int>& LibraryQueries::songsOf(const QString& artist) const
{
    return artistIndex().songsOf(artist);
}
