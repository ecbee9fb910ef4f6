#pragma once

#include <optional>

// Where the keyboard's place in a list (or grid) of rows goes. The arrows
// and Space belong to the window's shortcuts, so a focused list moves on
// Page Up/Down (one row) and Home/End instead, and plays on Return.
class RowCursor
{
public:
    enum class Move
    {
        Previous,
        Next,
        First,
        Last,
    };

    // What a key pressed on a focused list does there.
    enum class KeyRole
    {
        Moves,
        Activates,
        // A shortcut the window has already acted on: the list must not
        // move on it nor hand it on.
        Swallowed,
        Ignored,
    };

    explicit RowCursor(int count) : m_count(count) {}

    static KeyRole roleOf(int key);
    // Only for keys whose role is Moves.
    static std::optional<Move> moveOf(int key);

    // The row the keyboard lands on when it reaches the list: the playing
    // song's row if the list shows it, else the first; -1 when empty.
    int entry(int songRow) const;
    // From a row, kept within the list; -1 when empty.
    int moved(int row, Move move) const;

private:
    int clamped(int row) const;

    int m_count;
};
