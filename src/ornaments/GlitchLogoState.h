#pragma once

#include "ornaments/LinearController.h"
#include "ornaments/OrnamentState.h"

#include <QtQml/qqmlregistration.h>

#include <functional>

// The word mark's own state: a pulsing glow on the frame clock and glitch
// bursts on one-shot timers at random moments.
class GlitchLogoState : public OrnamentState
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(bool glitching READ glitching NOTIFY glitchChanged)
    Q_PROPERTY(double intensity READ intensity NOTIFY glitchChanged)
    Q_PROPERTY(int phase READ phase NOTIFY glitchChanged)
    Q_PROPERTY(double signalDx READ signalDx NOTIFY glitchChanged)
    Q_PROPERTY(double signalDy READ signalDy NOTIFY glitchChanged)
    Q_PROPERTY(double signalOpacity READ signalOpacity NOTIFY glitchChanged)
    Q_PROPERTY(double alertDx READ alertDx NOTIFY glitchChanged)
    Q_PROPERTY(double alertDy READ alertDy NOTIFY glitchChanged)
    Q_PROPERTY(double alertOpacity READ alertOpacity NOTIFY glitchChanged)
    // k, between 0.3 and 1, and the opacities of the four glows it scales.
    Q_PROPERTY(double glow READ glow NOTIFY glowChanged)
    Q_PROPERTY(double nearGlowOpacity READ nearGlowOpacity NOTIFY glowChanged)
    Q_PROPERTY(double midGlowOpacity READ midGlowOpacity NOTIFY glowChanged)
    Q_PROPERTY(double farGlowOpacity READ farGlowOpacity NOTIFY glowChanged)
    Q_PROPERTY(double fmGlowOpacity READ fmGlowOpacity NOTIFY glowChanged)

public:
    // Draws a whole number r with 0 <= r < bound.
    using Random = std::function<int(int bound)>;

    explicit GlitchLogoState(QObject* parent = nullptr);
    GlitchLogoState(OrnamentClock& clock, Random random, QObject* parent = nullptr);

    bool glitching() const { return m_glitching; }
    double intensity() const { return m_intensity; }
    int phase() const { return m_phase; }
    double signalDx() const;
    double signalDy() const;
    double signalOpacity() const;
    double alertDx() const;
    double alertDy() const;
    double alertOpacity() const;
    double glow() const { return m_glow; }
    double nearGlowOpacity() const { return 0.95 * m_glow; }
    double midGlowOpacity() const { return 0.55 * m_glow; }
    double farGlowOpacity() const { return 0.28 * m_glow; }
    double fmGlowOpacity() const { return 0.4 * m_glow; }

    // One frame of the glow, at the clock's present time.
    void tick() override;

    static constexpr int kGlowDurationMs = 1900;

signals:
    void glitchChanged();
    void glowChanged();

private:
    // Placed on the screen: starts the glow and arms the first burst.
    void start() override;
    void followExposure(bool shown);
    void scheduleNext();
    void runStep(quint64 chain, int step);
    void setStep(bool glitching, double intensity, int phase);

    Random m_random;
    LinearController m_glowCtrl{kGlowDurationMs};
    // Counts the timer chains armed; only the latest may step the logo.
    quint64 m_chain = 0;
    bool m_glitching = false;
    double m_intensity = 0.0;
    int m_phase = 0;
    double m_glow = 0.3;
};
