#pragma once

#include "catalogue/Catalogue.h"

#include <QHash>
#include <QList>
#include <QStringList>

// The catalogue grouped by artist label in one pass, so that the artists grid,
// an artist page and the counts cost a look-up each rather than a scan of the
// whole catalogue per artist.
class ArtistIndex
{
public:
    explicit ArtistIndex(const Catalogue& songs);

    // Each label once, in plain UTF-16 code-unit order: no locale, no case
    // folding.
    const QStringList& artists() const { return m_artists; }
    // The songs whose label is exactly this one, in catalogue order; empty for
    // a label no song has.
    const QList<int>& songsOf(const QString& artist) const;

private:
    QStringList m_artists;
    QHash<QString, QList<int>> m_songs;
};
