#include "ornaments/GlitchLogoState.h"

#include "app/ScreenExposure.h"
#include "ornaments/OrnamentClock.h"

#include <QPointer>
#include <QRandomGenerator>

#include <array>

namespace {

struct BurstStep
{
    double intensity;
    int holdMs;
};

// Three quick jolts, 155 ms in all, then back to rest.
constexpr std::array<BurstStep, 3> kBurst{{{1.0, 65}, {0.35, 35}, {0.85, 55}}};
constexpr int kMinPauseMs = 1500;
constexpr int kPauseSpreadMs = 3500;

int systemRandom(int bound)
{
    return int(QRandomGenerator::global()->bounded(bound));
}

} // namespace

GlitchLogoState::GlitchLogoState(QObject* parent)
    : GlitchLogoState(OrnamentClock::system(), systemRandom, parent)
{
}

GlitchLogoState::GlitchLogoState(OrnamentClock& clock, Random random, QObject* parent)
    // The glow's 3.8 s pulse looks as smooth at half the frames.
    : OrnamentState(clock, 2, parent), m_random(std::move(random))
{
    connect(&ScreenExposure::instance(), &ScreenExposure::shownChanged, this,
            &GlitchLogoState::followExposure);
}

double GlitchLogoState::signalDx() const
{
    return m_glitching ? -3.8 * m_intensity : -0.8;
}

double GlitchLogoState::signalDy() const
{
    return m_phase == 2 ? 1.2 : 0.0;
}

double GlitchLogoState::signalOpacity() const
{
    return m_glitching ? 0.72 * m_intensity : 0.22;
}

double GlitchLogoState::alertDx() const
{
    return m_glitching ? 3.2 * m_intensity : 0.8;
}

double GlitchLogoState::alertDy() const
{
    return m_phase == 3 ? -1.0 : 0.0;
}

double GlitchLogoState::alertOpacity() const
{
    return m_glitching ? 0.62 * m_intensity : 0.18;
}

void GlitchLogoState::start()
{
    m_glowCtrl.repeat(nowMs());
    runTicker();
    if (ScreenExposure::instance().shown())
        scheduleNext();
}

void GlitchLogoState::tick()
{
    const double glow = 0.3 + 0.7 * m_glowCtrl.value(nowMs());
    if (glow == m_glow)
        return;
    m_glow = glow;
    emit glowChanged();
}

void GlitchLogoState::followExposure(bool shown)
{
    if (!placed())
        return;
    // The chain armed before is dropped either way: hidden, no burst plays
    // for nobody; shown again, the next one is drawn from now, as when the
    // logo was first shown, so none comes due at once to catch up.
    ++m_chain;
    if (shown) {
        scheduleNext();
    } else if (m_glitching) {
        setStep(false, 0.0, 0);
    }
}

void GlitchLogoState::scheduleNext()
{
    const int delayMs = kMinPauseMs + m_random(kPauseSpreadMs);
    QPointer<GlitchLogoState> self(this);
    clock().singleShot(delayMs, [self, chain = m_chain] {
        if (self)
            self->runStep(chain, 0);
    });
}

void GlitchLogoState::runStep(quint64 chain, int step)
{
    // A timer outlives the logo it was armed for; a logo that has left the
    // screen keeps its look and arms nothing more, and a chain dropped while
    // the window was out of sight ends here.
    if (!placed() || chain != m_chain)
        return;
    if (step == int(kBurst.size())) {
        setStep(false, 0.0, 0);
        scheduleNext();
        return;
    }
    setStep(true, kBurst[step].intensity, step + 1);
    QPointer<GlitchLogoState> self(this);
    clock().singleShot(kBurst[step].holdMs, [self, chain, step] {
        if (self)
            self->runStep(chain, step + 1);
    });
}

void GlitchLogoState::setStep(bool glitching, double intensity, int phase)
{
    m_glitching = glitching;
    m_intensity = intensity;
    m_phase = phase;
    emit glitchChanged();
}
