#pragma once

#include <QByteArray>
#include <QList>

// Finds the silence a player leaves between songs in a recording of what it
// played (signed 16-bit mono samples). The songs sound at a steady level from
// their first sample to their last, so every quiet run after the first sound
// and before the last is a gap at a join, or a drop-out.
class JoinSilence
{
public:
    JoinSilence(const QByteArray& samples, int rate);

    // The silence at each of the joins, in milliseconds (0 where there is
    // none), for songs of songSeconds each; each quiet run counts towards the
    // join it lies nearest to.
    QList<double> atJoins(double songSeconds, int joins) const;
    // How much of the recording sounded, first sound to last, in seconds.
    double soundingSeconds() const;

private:
    struct Run
    {
        qsizetype start;
        qsizetype length;
    };

    QList<Run> m_quiet;
    qsizetype m_first = -1;
    qsizetype m_last = -1;
    int m_rate;
};
