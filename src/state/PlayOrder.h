#pragma once

#include "state/RepeatMode.h"

#include <QList>

// Which song comes before or after another: the catalogue's order, or while
// shuffle is on a random order of the whole catalogue, both wrapping round;
// and the repeat mode, which only the end of a song heeds. Songs are catalogue
// indices.
class PlayOrder
{
public:
    explicit PlayOrder(int songCount);

    bool shuffle() const { return m_shuffle; }
    // Turning shuffle on draws a new order; turning it off leaves the order in
    // place, unused. False when shuffle was already so.
    bool setShuffle(bool shuffle);
    // A new uniformly random permutation of every catalogue index replaces
    // the shuffle order.
    void drawShuffle();
    const QList<int>& shuffleOrder() const { return m_shuffleOrder; }

    RepeatMode repeat() const { return m_repeat; }
    // False when the mode was already in force.
    bool setRepeat(RepeatMode mode);
    // The mode after this one in the button's cycle: off, all, one, off.
    static RepeatMode nextRepeat(RepeatMode mode);

    // The song step places away from current in the playing order.
    int neighbour(int current, int step) const;
    // The song the end of current starts: itself with repeat one, otherwise
    // the next one.
    int following(int current) const;
    // Whether previous, pressed at this position (microseconds), goes back to
    // the start of the song itself: from four whole seconds on.
    static bool previousRestarts(qint64 position);

private:
    int m_songCount;
    bool m_shuffle = false;
    QList<int> m_shuffleOrder;
    RepeatMode m_repeat = RepeatMode::Off;
};
