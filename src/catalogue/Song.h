#pragma once

#include <QString>

// One catalogue entry. The file name identifies the song: likes are stored by
// it and its streaming address is built from it.
class Song
{
public:
    Song(QString title, QString artist, QString file, QString baseUrl);

    const QString& title() const { return m_title; }
    const QString& artist() const { return m_artist; }
    const QString& file() const { return m_file; }
    QString url() const;

private:
    QString m_title;
    QString m_artist;
    QString m_file;
    QString m_baseUrl; // shared, not copied: every song holds the same string
};
