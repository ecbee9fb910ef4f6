/*
 * Fades a dot between opacity 1 and 0.15, with start() setting the bounce going and each tick
 * turning its value into an opacity.
 */
#pragma once

#include "ornaments/LinearController.h"
#include "ornaments/OrnamentState.h"

#include <QtQml/qqmlregistration.h>

// The on-air dot's endless fade, whether or not music plays.
class RecDotState : public OrnamentState
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(double dotOpacity READ dotOpacity NOTIFY dotOpacityChanged)

public:
    // One fade in one direction; a full cycle takes 2200 ms.
    static constexpr int kDurationMs = 1100;

    explicit RecDotState(QObject* parent = nullptr);
    explicit RecDotState(OrnamentClock& clock, QObject* parent = nullptr);

    double dotOpacity() const { return m_dotOpacity; }

    void tick() override;

signals:
    void dotOpacityChanged();

private:
    void start() override;

    LinearController m_fade{kDurationMs};
    // Matches the controller's initial value of 0.
    double m_dotOpacity = 1.0;
};
