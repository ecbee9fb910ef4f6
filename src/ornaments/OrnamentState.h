#pragma once

#include <QObject>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

class FrameTicker;
class OrnamentClock;

// An ornament with its own clock and state. Placed on the screen (its QML
// object complete, or initState called), it starts; disposed, it stops for
// good. Its frames come from one ticker of its own, made on the first run.
class OrnamentState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ANONYMOUS

public:
    ~OrnamentState() override;

    // Once, as the ornament is first shown; later calls do nothing.
    void initState();
    // Removed for good: no frame runs any more, and what the ornament
    // scheduled finds it gone.
    void dispose();
    // One frame at the clock's present time.
    virtual void tick() = 0;

    void classBegin() override;
    void componentComplete() override;

protected:
    // everyNth: frames ticked, one in so many (see FrameTicker).
    OrnamentState(OrnamentClock& clock, int everyNth, QObject* parent);

    // What the ornament does as it is placed.
    virtual void start() = 0;
    bool placed() const { return m_placed; }
    OrnamentClock& clock() const { return m_clock; }
    qint64 nowMs() const;
    void runTicker();
    void stopTicker();

private:
    OrnamentClock& m_clock;
    const int m_everyNth;
    FrameTicker* m_ticker = nullptr;
    bool m_placed = false;
};
