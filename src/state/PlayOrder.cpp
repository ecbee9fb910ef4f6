/*
 * Works out which song comes next or before by moving through the catalogue numbers or, with
 * shuffle on, through a stored permutation of them. The setters report whether anything changed,
 * so a caller can skip its notices. Repeat one affects only following, while neighbour moves on in
 * every mode.
 */
#include "state/PlayOrder.h"

#include <numeric>
#include <random>

namespace {

constexpr qint64 kRestartAfterSeconds = 4;

} // namespace

PlayOrder::PlayOrder(int songCount) : m_songCount(songCount)
{
    Q_ASSERT(songCount > 0);
}

bool PlayOrder::setShuffle(bool shuffle)
{
    if (m_shuffle == shuffle)
        return false;
    m_shuffle = shuffle;
    if (m_shuffle)
        drawShuffle();
    return true;
}

void PlayOrder::drawShuffle()
{
    QList<int> order(m_songCount);
    std::iota(order.begin(), order.end(), 0);
    // Fisher-Yates, from a generator of its own each time.
    std::mt19937 random{std::random_device{}()};
    // The pick includes place k itself, which keeps every permutation equally likely.
    for (qsizetype k = order.size() - 1; k >= 1; --k) {
        std::uniform_int_distribution<qsizetype> pick(0, k);
        std::swap(order[k], order[pick(random)]);
    }
    m_shuffleOrder = std::move(order);
}

bool PlayOrder::setRepeat(RepeatMode mode)
{
    if (m_repeat == mode)
        return false;
    m_repeat = mode;
    return true;
}

RepeatMode PlayOrder::nextRepeat(RepeatMode mode)
{
    switch (mode) {
    case RepeatMode::Off:
        return RepeatMode::All;
    case RepeatMode::All:
        return RepeatMode::One;
    case RepeatMode::One:
        break;
    }
    return RepeatMode::Off;
}

int PlayOrder::neighbour(int current, int step) const
{
    if (m_shuffle) {
        const qsizetype m = m_shuffleOrder.size();
        const qsizetype p = m_shuffleOrder.indexOf(current);
        // Adding m keeps the sum from going negative: one step back from place 0 of 5 gives (0 - 1
        // + 5) % 5 = 4, the last place.
        return m_shuffleOrder.at((p + step + m) % m);
    }
    return (current + step + m_songCount) % m_songCount;
}

int PlayOrder::following(int current) const
{
    return m_repeat == RepeatMode::One ? current : neighbour(current, 1);
}

bool PlayOrder::previousRestarts(qint64 position)
{
    // The division drops the fraction, so 3,999,999 gives 3 and does not restart, while 4,000,000
    // does.
    return position / 1'000'000 >= kRestartAfterSeconds;
}
