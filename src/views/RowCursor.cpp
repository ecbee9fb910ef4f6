#include "views/RowCursor.h"

#include "views/ControlKeys.h"

#include <Qt>

#include <algorithm>

RowCursor::KeyRole RowCursor::roleOf(int key)
{
    switch (key) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        return KeyRole::Moves;
    default:
        if (ControlKeys::activates(key))
            return KeyRole::Activates;
        return ControlKeys::isShortcut(key) ? KeyRole::Swallowed : KeyRole::Ignored;
    }
}

std::optional<RowCursor::Move> RowCursor::moveOf(int key)
{
    switch (key) {
    case Qt::Key_PageUp:
        return Move::Previous;
    case Qt::Key_PageDown:
        return Move::Next;
    case Qt::Key_Home:
        return Move::First;
    case Qt::Key_End:
        return Move::Last;
    default:
        return std::nullopt;
    }
}

int RowCursor::clamped(int row) const
{
    return m_count > 0 ? std::clamp(row, 0, m_count - 1) : -1;
}

int RowCursor::entry(int songRow) const
{
    return songRow >= 0 && songRow < m_count ? songRow : clamped(0);
}

int RowCursor::moved(int row, Move move) const
{
    switch (move) {
    case Move::Previous:
        // A list that has no place yet starts at its first row.
        return clamped(row < 0 ? 0 : row - 1);
    case Move::Next:
        return clamped(row + 1);
    case Move::First:
        return clamped(0);
    case Move::Last:
        return clamped(m_count - 1);
    }
    return clamped(row);
}
