#pragma once

#include "catalogue/Catalogue.h"

#include <QList>
#include <QStringList>

// The catalogue's titles and artists in lower case, made once, so a keystroke
// in the search field costs one pass of substring tests.
class SearchIndex
{
public:
    explicit SearchIndex(const Catalogue& songs);

    // Catalogue indices of the songs whose title or artist contains the query
    // (compared in lower case), in catalogue order.
    QList<int> match(const QString& query) const;

private:
    QStringList m_titles;
    QStringList m_artists;
};
