#include "settings/LikeSet.h"

#include <algorithm>

LikeSet::LikeSet(const QStringList& files, const Catalogue& songs)
{
    m_set.reserve(files.size());
    for (const QString& file : files) {
        if (!m_set.contains(file)) {
            m_set.insert(file);
            m_files.append(file);
        }
    }
    for (int i = 0; i < songs.size(); ++i) {
        if (m_set.contains(songs.at(i).file()))
            m_songs.append(i);
    }
}

bool LikeSet::toggle(const QString& file, const Catalogue& songs)
{
    const bool liked = !contains(file);
    if (liked) {
        m_set.insert(file);
        m_files.append(file);
    } else {
        m_set.remove(file);
        m_files.removeOne(file);
    }
    // Comparing texts, most of which differ in length, is cheaper than
    // asking the set for each song. A catalogue may list a file more than
    // once: each place is a song.
    bool moved = false;
    for (int i = 0; i < songs.size(); ++i) {
        if (songs.at(i).file() != file)
            continue;
        const auto at = std::lower_bound(m_songs.begin(), m_songs.end(), i);
        if (liked)
            m_songs.insert(at, i);
        else
            m_songs.erase(at);
        moved = true;
    }
    return moved;
}
