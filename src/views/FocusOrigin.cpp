#include "views/FocusOrigin.h"

#include <QKeyEvent>
#include <QQuickWindow>

FocusOrigin::FocusOrigin(QQuickWindow* window) : QObject(window)
{
    window->installEventFilter(this);
}

FocusOrigin* FocusOrigin::of(QQuickWindow* window)
{
    if (auto* origin = window->findChild<FocusOrigin*>(QString(), Qt::FindDirectChildrenOnly))
        return origin;
    return new FocusOrigin(window);
}

bool FocusOrigin::eventFilter(QObject* watched, QEvent* event)
{
    Q_UNUSED(watched)
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        m_tabbing = key == Qt::Key_Tab || key == Qt::Key_Backtab;
    } else if (event->type() == QEvent::MouseButtonPress) {
        m_tabbing = false;
        emit pressed();
    }
    return false;
}
