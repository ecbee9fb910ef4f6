#pragma once

#include "ornaments/LinearController.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

class FrameTicker;
class OrnamentClock;

// The on-air dot's endless fade, whether or not music plays.
class RecDotState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT

    Q_PROPERTY(double dotOpacity READ dotOpacity NOTIFY dotOpacityChanged)

public:
    static constexpr int kDurationMs = 1100;

    explicit RecDotState(QObject* parent = nullptr);
    explicit RecDotState(OrnamentClock& clock, QObject* parent = nullptr);
    ~RecDotState() override;

    double dotOpacity() const { return m_dotOpacity; }

    void initState();
    void dispose();
    // One frame at the clock's present time.
    void tick();

    void classBegin() override;
    void componentComplete() override;

signals:
    void dotOpacityChanged();

private:
    OrnamentClock& m_clock;
    LinearController m_fade{kDurationMs};
    FrameTicker* m_ticker = nullptr;
    double m_dotOpacity = 1.0;
};
