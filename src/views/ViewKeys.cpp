#include "views/ViewKeys.h"

#include "player/PlayerScreenState.h"
#include "player/SongListModel.h"
#include "views/RowCursor.h"

#include <QKeyEvent>
#include <QMetaEnum>
#include <QQuickItem>
#include <QQuickWindow>

ViewKeys::ViewKeys(QObject* parent) : QObject(parent) {}

void ViewKeys::setView(QQuickItem* view)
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
        connect(m_view, &QQuickItem::activeFocusChanged, this, &ViewKeys::activeFocusChanged);
        connect(m_view, &QQuickItem::windowChanged, this, &ViewKeys::watch);
        watch(m_view->window());
    }
    emit viewChanged();
    emit ringShownChanged();
}

void ViewKeys::watch(QQuickWindow* window)
{
    if (m_window == window)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    if (m_window)
        m_window->installEventFilter(this);
}

bool ViewKeys::ringShown() const
{
    return m_fromKeyboard && m_view && m_view->hasActiveFocus();
}

void ViewKeys::setFromKeyboard(bool fromKeyboard)
{
    if (m_fromKeyboard == fromKeyboard)
        return;
    m_fromKeyboard = fromKeyboard;
    emit ringShownChanged();
}

bool ViewKeys::eventFilter(QObject* watched, QEvent* event)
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
    if (watched == m_view && event->type() == QEvent::KeyPress)
        return keyPressed(static_cast<QKeyEvent*>(event)->key());
    return false;
}

// The view is a focus scope: its current row, not the view itself, takes
// the focus and its focus event, so the view follows its active focus.
void ViewKeys::activeFocusChanged()
{
    if (m_view->hasActiveFocus()) {
        if (m_tabbing)
            makeCurrent(RowCursor(count()).entry(songRow()));
        setFromKeyboard(m_tabbing);
    }
    emit ringShownChanged();
}

bool ViewKeys::keyPressed(int key)
{
    switch (RowCursor::roleOf(key)) {
    case RowCursor::KeyRole::Moves:
        makeCurrent(RowCursor(count()).moved(currentRow(), *RowCursor::moveOf(key)));
        setFromKeyboard(true);
        return true;
    case RowCursor::KeyRole::Activates:
        if (currentRow() >= 0)
            emit activated();
        return true;
    case RowCursor::KeyRole::Swallowed:
        return true;
    case RowCursor::KeyRole::Ignored:
        return false;
    }
    return false;
}

int ViewKeys::count() const
{
    return m_view->property("count").toInt();
}

int ViewKeys::currentRow() const
{
    return m_view->property("currentIndex").toInt();
}

int ViewKeys::songRow() const
{
    const auto* songs = qobject_cast<SongListModel*>(m_view->property("model").value<QObject*>());
    return songs && m_songIndex >= 0 ? songs->rowOf(m_songIndex) : -1;
}

void ViewKeys::makeCurrent(int row)
{
    if (row < 0)
        return;
    m_view->setProperty("currentIndex", row);
    // Scrolled only as far as needed to bring the row fully into sight.
    const QMetaObject* meta = m_view->metaObject();
    const QMetaEnum modes = meta->enumerator(meta->indexOfEnumerator("PositionMode"));
    QMetaObject::invokeMethod(m_view, "positionViewAtIndex", Q_ARG(int, row),
                              Q_ARG(int, modes.keyToValue("Contain")));
}
