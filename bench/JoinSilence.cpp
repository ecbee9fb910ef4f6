#include "JoinSilence.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Quieter than 1 % of full scale: the test tones are at half of it, and pass
// through this band for a few microseconds at each zero crossing.
constexpr int kQuiet = 328;
// A quarter of a millisecond: far longer than a zero crossing, far shorter
// than any gap a listener could hear.
constexpr double kShortestRunSeconds = 0.00025;

} // namespace

JoinSilence::JoinSilence(const QByteArray& samples, int rate) : m_rate(rate)
{
    const qsizetype count = samples.size() / 2;
    const auto at = [&samples](qsizetype i) {
        qint16 value;
        std::memcpy(&value, samples.constData() + 2 * i, sizeof value);
        return std::abs(int(value));
    };
    for (qsizetype i = 0; i < count; ++i) {
        if (at(i) >= kQuiet) {
            if (m_first < 0)
                m_first = i;
            m_last = i;
        }
    }
    if (m_first < 0)
        return;
    const qsizetype shortest = qsizetype(std::ceil(kShortestRunSeconds * rate));
    qsizetype runStart = -1;
    for (qsizetype i = m_first; i <= m_last; ++i) {
        const bool quiet = at(i) < kQuiet;
        if (quiet && runStart < 0)
            runStart = i;
        if (!quiet && runStart >= 0) {
            if (i - runStart >= shortest)
                m_quiet.append({runStart, i - runStart});
            runStart = -1;
        }
    }
}

QList<double> JoinSilence::atJoins(double songSeconds, int joins) const
{
    QList<double> silence(joins, 0.0);
    if (m_first < 0)
        return silence;
    // Where join k lies moves later by the silence left at the joins before.
    qsizetype shift = 0;
    qsizetype run = 0;
    for (int k = 0; k < joins; ++k) {
        const qsizetype expected =
            m_first + qsizetype(std::llround((k + 1) * songSeconds * m_rate));
        const qsizetype nextExpected = expected + qsizetype(std::llround(songSeconds * m_rate));
        qsizetype added = 0;
        while (run < m_quiet.size()) {
            const qsizetype start = m_quiet.at(run).start - shift;
            // Runs closer to the next join belong to it.
            if (k + 1 < joins && start > (expected + nextExpected) / 2)
                break;
            added += m_quiet.at(run).length;
            ++run;
        }
        silence[k] = 1000.0 * double(added) / m_rate;
        shift += added;
    }
    return silence;
}

double JoinSilence::soundingSeconds() const
{
    return m_first < 0 ? 0 : double(m_last - m_first + 1) / m_rate;
}
