/*
 * Serves a list of artists as a snapshot taken from the screen state. Setting another state
 * rebuilds all rows inside a model reset, and afterwards views read the stored rows without
 * consulting the state.
 */
#include "player/ArtistsModel.h"

#include "player/PlayerScreenState.h"

ArtistsModel::ArtistsModel(QObject* parent) : QAbstractListModel(parent) {}

void ArtistsModel::setScreenState(PlayerScreenState* state)
{
    if (m_state == state)
        return;
    m_state = state;
    beginResetModel();
    // Old rows go even when the new state is null, which leaves the model empty.
    m_rows.clear();
    if (m_state) {
        for (const QString& name : m_state->artists())
            m_rows.append({name, initials(name), int(m_state->songsOf(name).size())});
    }
    endResetModel();
    emit screenStateChanged();
    emit countChanged();
}

int ArtistsModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: rows have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ArtistsModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row& row = m_rows.at(index.row());
    switch (role) {
    case NameRole:
        return row.name;
    case InitialsRole:
        return row.initials;
    case CountRole:
        return row.count;
    default:
        return {};
    }
}

QHash<int, QByteArray> ArtistsModel::roleNames() const
{
    return {
        {NameRole, "name"},
        {InitialsRole, "initials"},
        {CountRole, "count"},
    };
}

// Only the first two pieces are looked at, so "ab  cd" with two spaces gives "A", the second piece
// being empty. Upper-casing can lengthen the result, as "ß" becomes "SS".
QString ArtistsModel::initials(const QString& name)
{
    QString result;
    const QStringList pieces = name.split(QLatin1Char(' '));
    for (qsizetype i = 0; i < qMin<qsizetype>(2, pieces.size()); ++i) {
        const QString& piece = pieces.at(i);
        if (piece.isEmpty())
            continue;
        // A character outside the basic plane takes two code units.
        const bool pair = piece.at(0).isHighSurrogate() && piece.size() > 1;
        result += piece.first(pair ? 2 : 1).toUpper();
    }
    return result;
}
