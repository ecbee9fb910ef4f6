/*
 * Builds the address on each call: only the file name is encoded, the base goes in as it is.
 */
#include "catalogue/Song.h"

#include "catalogue/UriComponent.h"

#include <utility>

Song::Song(QString title, QString artist, QString file, QString baseUrl)
    : m_title(std::move(title)), m_artist(std::move(artist)), m_file(std::move(file)),
      m_baseUrl(std::move(baseUrl))
{
}

QString Song::url() const
{
    return m_baseUrl + encodeUriComponent(m_file);
}
