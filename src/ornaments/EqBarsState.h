#pragma once

#include "ornaments/LinearController.h"
#include "ornaments/OrnamentState.h"

#include <QList>
#include <QtQml/qqmlregistration.h>

#include <array>

// Six bars bobbing at their own tempi while music plays and sinking to stubs
// when it stops. The holder's rebuilds pass the same flag again and again;
// only a change of it touches the bars.
class EqBarsState : public OrnamentState
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(bool playing READ playing WRITE setPlaying NOTIFY playingChanged)
    Q_PROPERTY(bool large READ large WRITE setLarge NOTIFY largeChanged)
    // The tallest any bar can be.
    Q_PROPERTY(double highest READ highest CONSTANT)

public:
    static constexpr std::array<int, 6> kDurationsMs{550, 380, 700, 450, 620, 420};

    explicit EqBarsState(QObject* parent = nullptr);
    explicit EqBarsState(OrnamentClock& clock, QObject* parent = nullptr);

    bool playing() const { return m_playing; }
    void setPlaying(bool playing);
    bool large() const { return m_large; }
    void setLarge(bool large);
    // Bar heights, left to right, in whole logical pixels; the drawing reads
    // them on heightsChanged, without a binding to evaluate on every frame.
    QList<double> heights() const { return m_heights; }
    // The row is as tall as its tallest bar.
    double tallest() const;
    static constexpr double highest() { return kStubHeight + kTravel; }
    // A bar's controller value, 0 to 1, at the last frame.
    double level(int bar) const;

    void tick() override;

signals:
    void playingChanged();
    void largeChanged();
    void heightsChanged();

private:
    static constexpr double kStubHeight = 2.0;
    static constexpr double kTravel = 16.0;

    // First drawing: the controllers start at 0, and move at once if playing.
    void start() override;
    void setMotion(qint64 now);

    std::array<LinearController, 6> m_barMotions{
        LinearController(kDurationsMs[0]), LinearController(kDurationsMs[1]),
        LinearController(kDurationsMs[2]), LinearController(kDurationsMs[3]),
        LinearController(kDurationsMs[4]), LinearController(kDurationsMs[5])};
    std::array<double, 6> m_levels{};
    QList<double> m_heights;
    bool m_playing = false;
    bool m_large = false;
};
