#pragma once

#include "catalogue/Deployment.h"
#include "catalogue/Song.h"

#include <QList>

// The fixed, ordered list of songs; a song's position is its catalogue index.
class Catalogue
{
public:
    explicit Catalogue(const Deployment& deployment);

    const QList<Song>& songs() const { return m_songs; }
    qsizetype size() const { return m_songs.size(); }
    const Song& at(qsizetype index) const { return m_songs.at(index); }

private:
    QList<Song> m_songs;
};
