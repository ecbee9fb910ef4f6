/*
 * Serves artist names, initials and song counts from the state as rows, keeping only the row count
 * itself. setScreenState takes that count inside a model reset, and rowCount and rowOf then hold
 * to it. data reads the texts and song counts from the state at each request.
 */
#include "models/ArtistsModel.h"

#include "state/PlayerScreenState.h"

ArtistsModel::ArtistsModel(QObject* parent) : QAbstractListModel(parent) {}

void ArtistsModel::setScreenState(PlayerScreenState* state)
{
    if (m_state == state)
        return;
    m_state = state;
    beginResetModel();
    // Without a state the count is 0, so the views empty.
    m_count = m_state ? int(m_state->artists().size()) : 0;
    endResetModel();
    emit screenStateChanged();
    emit countChanged();
}

int ArtistsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_count;
}

int ArtistsModel::rowOf(const QString& artist) const
{
    const int row = m_state ? int(m_state->artists().indexOf(artist)) : -1;
    // indexOf gives -1 for an unknown artist, which passes through here; a row beyond the
    // announced count is hidden too.
    return row < m_count ? row : -1;
}

QVariant ArtistsModel::data(const QModelIndex& index, int role) const
{
    if (!m_state ||
        !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const QString& name = m_state->artists().at(index.row());
    switch (role) {
    case NameRole:
        return name;
    case InitialsRole:
        return initials(name);
    case CountRole:
        return int(m_state->songsOf(name).size());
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

// "Low Tide" gives "LT", but "Low  Tide" with two spaces gives only "L", because the empty piece
// between the spaces uses up the second place.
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
