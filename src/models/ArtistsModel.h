#pragma once

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class PlayerScreenState;
Q_MOC_INCLUDE("state/PlayerScreenState.h")

// One row per artist label of the catalogue, in the state's artist order, with
// what a tile shows. The rows are read from the state's grouping of the
// catalogue as the grid asks for them, so opening the grid costs nothing per
// artist.
class ArtistsModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PlayerScreenState* screenState READ screenState WRITE setScreenState NOTIFY
                   screenStateChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role
    {
        NameRole = Qt::UserRole + 1,
        InitialsRole,
        CountRole, // how many catalogue songs carry exactly this label
    };
    Q_ENUM(Role)

    explicit ArtistsModel(QObject* parent = nullptr);

    PlayerScreenState* screenState() const { return m_state; }
    void setScreenState(PlayerScreenState* state);
    int count() const { return m_count; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    // The row of an artist label, -1 for none.
    Q_INVOKABLE int rowOf(const QString& artist) const;

    // The first characters, upper-cased, of the first two pieces of the name
    // split at every single space; an empty piece gives nothing.
    static QString initials(const QString& name);

signals:
    void screenStateChanged();
    void countChanged();

private:
    QPointer<PlayerScreenState> m_state;
    int m_count = 0;
};
