#pragma once

#include "state/KeyMap.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// Page Up, Page Down, Home and End on one focused control, as KeyMap reads
// them: the holder is told the step, and the key goes no further. Lists,
// sliders and the bass control all take these keys through it.
class StepKeys : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QQuickItem* target READ target WRITE setTarget NOTIFY targetChanged)

public:
    explicit StepKeys(QObject* parent = nullptr);

    QQuickItem* target() const { return m_target; }
    void setTarget(QQuickItem* target);

    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void targetChanged();
    void stepped(KeyMap::Step step);

private:
    QPointer<QQuickItem> m_target;
};
