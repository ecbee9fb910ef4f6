/*
 * Parses the deployment's entries one for one, so catalogue indices equal positions in its file
 * list.
 */
#include "catalogue/Catalogue.h"

#include "catalogue/SongParser.h"

Catalogue::Catalogue(const Deployment& deployment)
{
    m_songs.reserve(deployment.files.size());
    for (const QString& entry : deployment.files)
        m_songs.append(parseEntry(entry, deployment.songBaseUrl));
}
