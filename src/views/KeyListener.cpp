#include "views/KeyListener.h"

#include "state/KeyMap.h"
#include "state/PlayerScreenState.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QQuickWindow>

KeyListener::KeyListener(QObject* parent) : QObject(parent) {}

void KeyListener::setFocusTarget(QQuickItem* target)
{
    if (m_target == target)
        return;
    if (m_target)
        disconnect(m_target, nullptr, this, nullptr);
    m_target = target;
    if (m_target) {
        connect(m_target, &QQuickItem::windowChanged, this, &KeyListener::watch);
        watch(m_target->window());
    }
    emit focusTargetChanged();
}

void KeyListener::watch(QQuickWindow* window)
{
    if (m_window == window)
        return;
    if (m_window) {
        m_window->removeEventFilter(this);
        disconnect(m_focusWatch);
    }
    m_window = window;
    if (m_window) {
        m_window->installEventFilter(this);
        m_focusWatch = connect(m_window, &QQuickWindow::activeFocusItemChanged, this,
                               &KeyListener::editingChanged);
    }
    emit editingChanged();
}

QQuickItem* KeyListener::editor() const
{
    QQuickItem* item = m_window ? m_window->activeFocusItem() : nullptr;
    // Text inputs are the items that take input-method text.
    if (item && item != m_target && item->flags().testFlag(QQuickItem::ItemAcceptsInputMethod))
        return item;
    return nullptr;
}

bool KeyListener::editing() const
{
    return editor() != nullptr;
}

void KeyListener::endEditing()
{
    if (m_target)
        m_target->forceActiveFocus(Qt::OtherFocusReason);
}

bool KeyListener::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_window)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return keyEvent(*static_cast<QKeyEvent*>(event));
    case QEvent::MouseButtonPress: {
        const auto* press = static_cast<QMouseEvent*>(event);
        if (QQuickItem* field = editor()) {
            const QPointF inField = field->mapFromScene(press->scenePosition());
            if (!field->contains(inField))
                endEditing();
        }
        return false;
    }
    default:
        return false;
    }
}

// Returns whether the key is taken here.
bool KeyListener::keyEvent(const QKeyEvent& key)
{
    const bool down = key.type() == QEvent::KeyPress;
    if (editor()) {
        if (!down || key.key() != Qt::Key_Escape)
            return false;
        endEditing();
        return true;
    }
    if (KeyMap::isShortcut(key.key())) {
        if (down && m_state)
            m_state->handleKey(key.key(), key.isAutoRepeat());
        return true;
    }
    if (KeyMap::activates(key.key())) {
        // Held down, it presses once.
        if (down && !key.isAutoRepeat())
            pressFocused();
        return true;
    }
    return false;
}

// Buttons, rows and tiles each say what a press does to them in their
// accessible press action; Return does the same, so the keyboard and a
// screen reader can never disagree about it.
void KeyListener::pressFocused()
{
    QQuickItem* focused = m_window->activeFocusItem();
    QAccessibleInterface* accessible =
        focused ? QAccessible::queryAccessibleInterface(focused) : nullptr;
    QAccessibleActionInterface* actions = accessible ? accessible->actionInterface() : nullptr;
    if (!actions || !actions->actionNames().contains(QAccessibleActionInterface::pressAction()))
        return;
    m_pressing = true;
    emit pressingChanged();
    actions->doAction(QAccessibleActionInterface::pressAction());
    m_pressing = false;
    emit pressingChanged();
}
