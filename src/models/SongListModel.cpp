/*
 * Holds the chosen list as ascending catalogue indices and turns changes of the shared state into
 * model signals. wantedRows works out the list; rebuild installs it with a reset, while moveTo
 * edits the present one in place so that views can keep their other rows. Song texts, likes and
 * the current song are read from the state in data, so those changes need only a signal for the
 * rows concerned. The ascending order must hold, since both the merge in moveTo and the binary
 * search in rowOf depend on it.
 */
#include "models/SongListModel.h"

#include "state/PlayerScreenState.h"

#include <algorithm>
#include <numeric>

namespace {

const QString kPlayingMarker = QStringLiteral("▶");

// Past this many separate runs of changed rows a reset is cheaper for the
// views than a signal per run.
constexpr int kMaxRuns = 64;

} // namespace

SongListModel::SongListModel(QObject* parent) : QAbstractListModel(parent) {}

void SongListModel::setScreenState(PlayerScreenState* state)
{
    if (m_state == state)
        return;
    // Drops every connection from the old state to this model, lambdas included, since they have
    // this model as their context. Otherwise the old state would go on changing the rows.
    if (m_state)
        disconnect(m_state, nullptr, this, nullptr);
    m_state = state;
    if (m_state) {
        connect(m_state, &PlayerScreenState::indexChanged, this, &SongListModel::onCurrentChanged);
        connect(m_state, &PlayerScreenState::playingChanged, this,
                &SongListModel::onCurrentChanged);
        connect(m_state, &PlayerScreenState::likedChanged, this, &SongListModel::onLikedChanged);
        // Each list signal matters to one source only; the others ignore it and pick up the
        // present list in rebuild when they are chosen.
        connect(m_state, &PlayerScreenState::displaySongsChanged, this, [this] {
            if (m_source == Matching)
                moveTo(wantedRows());
        });
        connect(m_state, &PlayerScreenState::likedSongsChanged, this, [this] {
            if (m_source == Liked)
                moveTo(wantedRows());
        });
        // Another artist means another list, so it is replaced whole instead of merged row by row.
        connect(m_state, &PlayerScreenState::artistChanged, this, [this] {
            if (m_source == Artist)
                rebuild();
        });
    }
    // Runs for a null state too: the rows then become empty and the remembered current index -1.
    rebuild();
    emit screenStateChanged();
}

void SongListModel::setSource(Source source)
{
    if (m_source == source)
        return;
    m_source = source;
    rebuild();
    emit sourceChanged();
}

QList<int> SongListModel::wantedRows() const
{
    if (!m_state)
        return {};
    switch (m_source) {
    case Matching:
        return m_state->displaySongs();
    case Liked:
        return m_state->likedSongs();
    case Artist:
        return m_state->songsOf(m_state->artist());
    case Library:
    case Queue: {
        // Row and catalogue index are the same here: three songs give 0, 1, 2.
        QList<int> all(m_state->songCount());
        std::iota(all.begin(), all.end(), 0);
        return all;
    }
    }
    return {};
}

void SongListModel::rebuild()
{
    beginResetModel();
    m_rows = wantedRows();
    // onCurrentChanged later needs this index to find the row that has to lose its mark.
    m_shownCurrent = m_state ? m_state->index() : -1;
    m_shownPlaying = m_state && m_state->playing();
    endResetModel();
    emit countChanged();
}

void SongListModel::moveTo(const QList<int>& rows)
{
    // Not QList's ==: on two empty lists it hands memcmp null pointers.
    if (std::equal(rows.cbegin(), rows.cend(), m_rows.cbegin(), m_rows.cend()))
        return;
    // Both lists are ascending catalogue indices: a merge finds the runs of
    // removed and inserted rows.
    struct Run
    {
        bool insert;
        qsizetype at;
        qsizetype from;
        qsizetype count;
    };
    // A run's position is counted in the list as it stands once the earlier runs are applied. From
    // 0, 1, 2, 5 to 0, 2, 3, 5: the removal of 1 is at row 1 and makes shift -1; the insertion of
    // 3 is met at i = 3, so it goes to row 2.
    QList<Run> runs;
    qsizetype i = 0;
    qsizetype j = 0;
    qsizetype shift = 0; // rows inserted minus rows removed so far
    // A list that has run out counts as larger than the other, so what is left of the other
    // becomes one run. Equal entries advance both sides and end a run.
    while (i < m_rows.size() || j < rows.size()) {
        if (i < m_rows.size() && (j >= rows.size() || m_rows[i] < rows[j])) {
            const qsizetype start = i;
            while (i < m_rows.size() && (j >= rows.size() || m_rows[i] < rows[j]))
                ++i;
            runs.append({false, start + shift, start, i - start});
            shift -= i - start;
        } else if (j < rows.size() && (i >= m_rows.size() || rows[j] < m_rows[i])) {
            const qsizetype start = j;
            while (j < rows.size() && (i >= m_rows.size() || rows[j] < m_rows[i]))
                ++j;
            runs.append({true, i + shift, start, j - start});
            shift += j - start;
        } else {
            ++i;
            ++j;
        }
        // The merge has not touched m_rows yet, so giving up at the 65th run can still replace the
        // whole list in one step.
        if (runs.size() > kMaxRuns) {
            beginResetModel();
            m_rows = rows;
            endResetModel();
            emit countChanged();
            return;
        }
    }
    // The runs must be applied in the order found, because each position already allows for the
    // ones before it. Each edit of m_rows stands between its begin and end calls, as Qt's model
    // rules demand.
    for (const Run& run : std::as_const(runs)) {
        const int first = int(run.at);
        const int last = int(run.at + run.count - 1);
        if (run.insert) {
            beginInsertRows({}, first, last);
            // Opens a gap of zeros, filled from the new list before endInsertRows lets the views
            // read the rows.
            m_rows.insert(run.at, run.count, 0);
            std::copy_n(rows.cbegin() + run.from, run.count, m_rows.begin() + run.at);
            endInsertRows();
        } else {
            beginRemoveRows({}, first, last);
            m_rows.remove(run.at, run.count);
            endRemoveRows();
        }
    }
    // Row numbers after the first change moved; when only rows at the end
    // went, no row is left after it.
    const int firstMoved = int(runs.first().at);
    // The marker holds the row number, so rows that kept their song still need a repaint: after a
    // removal at row 1, the song that showed 3 shows 2.
    if (firstMoved < m_rows.size())
        emit dataChanged(index(firstMoved), index(int(m_rows.size() - 1)), {MarkerRole});
    emit countChanged();
}

int SongListModel::rowOf(int catalogueIndex) const
{
    const auto it = std::lower_bound(m_rows.cbegin(), m_rows.cend(), catalogueIndex);
    return it != m_rows.cend() && *it == catalogueIndex ? int(it - m_rows.cbegin()) : -1;
}

void SongListModel::refreshRow(int catalogueIndex, const QList<int>& roles)
{
    // A song outside this list is normal, such as a current song that does not match the query;
    // nothing is signalled then.
    const int row = rowOf(catalogueIndex);
    if (row >= 0)
        emit dataChanged(index(row), index(row), roles);
}

void SongListModel::onCurrentChanged()
{
    const int previous = m_shownCurrent;
    m_shownCurrent = m_state->index();
    m_shownPlaying = m_state->playing();
    // Repainted even when the song stayed the same, since play and pause change its marker. The
    // test below spares that row a second signal.
    refreshRow(previous, {CurrentRole, MarkerRole});
    if (m_shownCurrent != previous)
        refreshRow(m_shownCurrent, {CurrentRole, MarkerRole});
}

void SongListModel::onLikedChanged()
{
    // The slot is not told which song changed, so the whole range is signalled, for the like role
    // alone. An empty list has no valid first or last index to send.
    if (!m_rows.isEmpty())
        emit dataChanged(index(0), index(int(m_rows.size() - 1)), {LikedRole});
}

int SongListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant SongListModel::data(const QModelIndex& index, int role) const
{
    if (!m_state ||
        !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const int catalogueIndex = m_rows.at(index.row());
    const Song& song = m_state->songs().at(catalogueIndex);
    const bool current = catalogueIndex == m_state->index();
    switch (role) {
    case TitleRole:
        return song.title();
    case ArtistRole:
        return song.artist();
    case FileRole:
        return song.file();
    case CatalogueIndexRole:
        return catalogueIndex;
    case CurrentRole:
        return current;
    case LikedRole:
        return m_state->isLiked(song.file());
    case MarkerRole: {
        // While paused, the current song at row 4 shows "▶" in the queue but "5" in the other
        // lists.
        const bool marked = current && (m_source == Queue || m_state->playing());
        return marked ? kPlayingMarker : QString::number(index.row() + 1);
    }
    default:
        return {};
    }
}

QHash<int, QByteArray> SongListModel::roleNames() const
{
    return {
        {TitleRole, "title"},     {ArtistRole, "artist"},
        {FileRole, "file"},       {CatalogueIndexRole, "catalogueIndex"},
        {CurrentRole, "current"}, {LikedRole, "liked"},
        {MarkerRole, "marker"},
    };
}
