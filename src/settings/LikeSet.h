#pragma once

#include "catalogue/Catalogue.h"

#include <QList>
#include <QSet>
#include <QStringList>

// The liked songs three ways, kept in step: their file names in the order
// they were liked (what is saved), a set of them (what a row asks), and the
// catalogue indices they name in catalogue order (what the liked view lists).
// A change is worked into all three in place, never by building them again:
// with 100,000 likes a rebuild takes longer than a frame.
class LikeSet
{
public:
    LikeSet() = default;
    // A stored list: a file named more than once counts at its first place.
    // One pass over the list and one over the catalogue; safe off the GUI
    // thread, since it only reads.
    LikeSet(const QStringList& files, const Catalogue& songs);

    const QStringList& files() const { return m_files; }
    const QList<int>& songs() const { return m_songs; }
    bool contains(const QString& file) const { return m_set.contains(file); }

    // Adds the file last, or takes it out if it is in: a pass of plain
    // comparisons over the list and the catalogue at most. Returns whether
    // the catalogue indices changed (they do not for a file no song has).
    bool toggle(const QString& file, const Catalogue& songs);

private:
    QStringList m_files;
    QSet<QString> m_set;
    QList<int> m_songs;
};
