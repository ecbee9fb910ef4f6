#include "views/ListCursor.h"

#include "models/SongListModel.h"
#include "state/PlayerScreenState.h"

#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>

namespace {

int clamped(int count, int row)
{
    return count > 0 ? std::clamp(row, 0, count - 1) : -1;
}

} // namespace

ListCursor::ListCursor(QObject* parent) : QObject(parent) {}

std::optional<ListCursor::Move> ListCursor::moveFor(int key)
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

int ListCursor::entryRow(int count, int songRow)
{
    return songRow >= 0 && songRow < count ? songRow : clamped(count, 0);
}

int ListCursor::movedRow(int count, int row, Move move)
{
    switch (move) {
    case Move::Previous:
        // A view that has no place yet starts at its first row.
        return clamped(count, row < 0 ? 0 : row - 1);
    case Move::Next:
        return clamped(count, row + 1);
    case Move::First:
        return clamped(count, 0);
    case Move::Last:
        return clamped(count, count - 1);
    }
    return clamped(count, row);
}

void ListCursor::setView(QQuickItem* view)
{
    if (m_view == view)
        return;
    if (m_view) {
        m_view->removeEventFilter(this);
        disconnect(m_view, nullptr, this, nullptr);
    }
    m_view = view;
    if (m_view) {
        m_view->installEventFilter(this);
        connect(m_view, &QQuickItem::activeFocusChanged, this, &ListCursor::activeFocusChanged);
        connect(m_view, &QQuickItem::windowChanged, this, &ListCursor::watch);
        watch(m_view->window());
    }
    emit viewChanged();
    emit ringShownChanged();
}

void ListCursor::watch(QQuickWindow* window)
{
    if (m_window == window)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    if (m_window)
        m_window->installEventFilter(this);
}

bool ListCursor::ringShown() const
{
    return m_fromKeyboard && m_view && m_view->hasActiveFocus();
}

void ListCursor::setFromKeyboard(bool fromKeyboard)
{
    if (m_fromKeyboard == fromKeyboard)
        return;
    m_fromKeyboard = fromKeyboard;
    emit ringShownChanged();
}

bool ListCursor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window) {
        // The focus moves while the window delivers the key or press that
        // moved it: the last of them says where it came from.
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            m_tabbing = key == Qt::Key_Tab || key == Qt::Key_Backtab;
        } else if (event->type() == QEvent::MouseButtonPress) {
            m_tabbing = false;
            setFromKeyboard(false);
        }
        return false;
    }
    if (watched != m_view || event->type() != QEvent::KeyPress)
        return false;
    const std::optional<Move> move = moveFor(static_cast<QKeyEvent*>(event)->key());
    if (!move)
        return false;
    place(movedRow(m_count, m_currentRow, *move));
    setFromKeyboard(true);
    return true;
}

// The view is a focus scope: its current row, not the view itself, takes
// the focus and its focus event, so the view follows its active focus.
void ListCursor::activeFocusChanged()
{
    if (m_view->hasActiveFocus()) {
        if (m_tabbing)
            place(entryRow(m_count, songRow()));
        setFromKeyboard(m_tabbing);
    }
    emit ringShownChanged();
}

void ListCursor::takeFocus(int row)
{
    if (!m_view)
        return;
    m_view->forceActiveFocus(Qt::TabFocusReason);
    place(row >= 0 ? clamped(m_count, row) : entryRow(m_count, songRow()));
    setFromKeyboard(true);
}

int ListCursor::songRow() const
{
    return m_songs && m_songIndex >= 0 ? m_songs->rowOf(m_songIndex) : -1;
}

void ListCursor::place(int row)
{
    if (row >= 0)
        emit placeAt(row);
}
