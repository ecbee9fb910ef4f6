#include "views/ListCursor.h"

#include "models/SongListModel.h"
#include "state/PlayerScreenState.h"
#include "views/FocusOrigin.h"

#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>

namespace {

int clamped(int count, int row)
{
    return count > 0 ? std::clamp(row, 0, count - 1) : -1;
}

} // namespace

ListCursor::ListCursor(QObject* parent) : QObject(parent)
{
    connect(&m_keys, &StepKeys::stepped, this, &ListCursor::step);
}

int ListCursor::entryRow(int count, int songRow)
{
    return songRow >= 0 && songRow < count ? songRow : clamped(count, 0);
}

int ListCursor::movedRow(int count, int row, KeyMap::Step step)
{
    switch (step) {
    case KeyMap::Step::Up:
        // A view that has no place yet starts at its first row.
        return clamped(count, row < 0 ? 0 : row - 1);
    case KeyMap::Step::Down:
        return clamped(count, row + 1);
    case KeyMap::Step::Start:
        return clamped(count, 0);
    case KeyMap::Step::End:
        break;
    }
    return clamped(count, count - 1);
}

void ListCursor::setView(QQuickItem* view)
{
    if (m_view == view)
        return;
    if (m_view)
        disconnect(m_view, nullptr, this, nullptr);
    m_view = view;
    m_keys.setTarget(view);
    if (m_view) {
        connect(m_view, &QQuickItem::activeFocusChanged, this, &ListCursor::activeFocusChanged);
        connect(m_view, &QQuickItem::windowChanged, this, &ListCursor::watch);
        watch(m_view->window());
    }
    emit viewChanged();
    emit ringShownChanged();
}

void ListCursor::watch(QQuickWindow* window)
{
    FocusOrigin* origin = window ? FocusOrigin::of(window) : nullptr;
    if (m_origin == origin)
        return;
    if (m_origin)
        disconnect(m_origin, nullptr, this, nullptr);
    m_origin = origin;
    if (m_origin)
        connect(m_origin, &FocusOrigin::pressed, this, [this] { setFromKeyboard(false); });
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

void ListCursor::step(KeyMap::Step step)
{
    place(movedRow(m_count, m_currentRow, step));
    setFromKeyboard(true);
}

// The view is a focus scope: its current row, not the view itself, takes
// the focus and its focus event, so the view follows its active focus.
void ListCursor::activeFocusChanged()
{
    if (m_view->hasActiveFocus()) {
        const bool tabbing = m_origin && m_origin->tabbing();
        if (tabbing)
            place(entryRow(m_count, songRow()));
        setFromKeyboard(tabbing);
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
