#include "app/ScreenExposure.h"

#include <QEvent>
#include <QWindow>

ScreenExposure& ScreenExposure::instance()
{
    static ScreenExposure exposure;
    return exposure;
}

void ScreenExposure::watch(QWindow* window)
{
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    if (!window)
        return;
    window->installEventFilter(this);
    // A window that goes away hides nothing that comes after it.
    connect(window, &QObject::destroyed, this, [this, window] {
        if (m_window == nullptr || m_window == window)
            setShown(true);
    });
}

void ScreenExposure::setShown(bool shown)
{
    if (shown == m_shown)
        return;
    m_shown = shown;
    if (shown)
        emit aboutToShow();
    emit shownChanged(shown);
}

bool ScreenExposure::eventFilter(QObject* watched, QEvent* event)
{
    // Qt updates isExposed() before it delivers the expose event; a window
    // being hidden is told through one too (with nothing exposed).
    if (watched == m_window && event->type() == QEvent::Expose)
        setShown(m_window->isExposed());
    return QObject::eventFilter(watched, event);
}
