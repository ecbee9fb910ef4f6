#pragma once

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class PlayerScreenState;
Q_MOC_INCLUDE("player/PlayerScreenState.h")

// One row per artist label of the catalogue, in the state's artist order, with
// what a tile shows. The catalogue never changes, so the rows are made once.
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
    int count() const { return int(m_rows.size()); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The first characters, upper-cased, of the first two pieces of the name
    // split at every single space; an empty piece gives nothing.
    static QString initials(const QString& name);

signals:
    void screenStateChanged();
    void countChanged();

private:
    struct Row
    {
        QString name;
        QString initials;
        int count;
    };

    QPointer<PlayerScreenState> m_state;
    QList<Row> m_rows;
};
