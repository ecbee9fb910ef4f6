#include "views/StepKeys.h"

#include <QKeyEvent>

StepKeys::StepKeys(QObject* parent) : QObject(parent) {}

void StepKeys::setTarget(QQuickItem* target)
{
    if (m_target == target)
        return;
    if (m_target)
        m_target->removeEventFilter(this);
    m_target = target;
    if (m_target)
        m_target->installEventFilter(this);
    emit targetChanged();
}

bool StepKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_target || event->type() != QEvent::KeyPress)
        return false;
    const std::optional<KeyMap::Step> step = KeyMap::stepFor(static_cast<QKeyEvent*>(event)->key());
    if (!step)
        return false;
    emit stepped(*step);
    return true;
}
