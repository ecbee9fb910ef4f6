#include "views/KeyListener.h"

#include "player/PlayerScreenState.h"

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
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (editor()) {
            if (key->key() != Qt::Key_Escape)
                return false;
            endEditing();
            return true;
        }
        if (m_state)
            m_state->handleKey(key->key(), key->isAutoRepeat());
        return false;
    }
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
