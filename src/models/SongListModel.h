#pragma once

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class PlayerScreenState;

// One of the screen's song lists, as rows of catalogue songs in catalogue
// order. Rows change only when the list's inputs change; a new current song,
// a play/pause or a like touches only the rows concerned.
class SongListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(PlayerScreenState* screenState READ screenState WRITE setScreenState NOTIFY
                   screenStateChanged)
    Q_PROPERTY(Source source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Source
    {
        Matching, // the songs that match the query: all of them for none
        Liked,    // the liked songs
        Artist,   // the songs of the artist whose page is open
        Library,  // the whole catalogue; the current row shows "▶" while playing
        Queue,    // the whole catalogue; the current row always shows "▶"
    };
    Q_ENUM(Source)

    enum Role
    {
        TitleRole = Qt::UserRole + 1,
        ArtistRole,
        FileRole,
        CatalogueIndexRole,
        CurrentRole,
        LikedRole,
        MarkerRole, // the number cell: "▶" or the row's position + 1
    };
    Q_ENUM(Role)

    explicit SongListModel(QObject* parent = nullptr);

    PlayerScreenState* screenState() const { return m_state; }
    void setScreenState(PlayerScreenState* state);
    Source source() const { return m_source; }
    void setSource(Source source);
    int count() const { return int(m_rows.size()); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The row showing a catalogue index, or -1.
    Q_INVOKABLE int rowOf(int catalogueIndex) const;

signals:
    void screenStateChanged();
    void sourceChanged();
    void countChanged();

private:
    void rebuild();
    QList<int> wantedRows() const;
    void moveTo(const QList<int>& rows);
    void refreshRow(int catalogueIndex, const QList<int>& roles);
    void onCurrentChanged();
    void onLikedChanged();

    QPointer<PlayerScreenState> m_state;
    Source m_source = Matching;
    QList<int> m_rows; // catalogue indices, ascending
    int m_shownCurrent = -1;
    bool m_shownPlaying = false;
};
