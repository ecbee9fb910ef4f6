/*
 * Holds a newest value and a shown one, and uses a ticker as a one-shot to carry the first over to
 * the second. A value that has to wait starts the ticker, and show() stops it on its first frame,
 * so values set in between replace one another. showsValue() decides whether there is anything to
 * pass on.
 */
#include "ornaments/FramePaced.h"

#include "ornaments/FrameTicker.h"

#include <cmath>

FramePaced::FramePaced(QObject* parent)
    : QObject(parent), m_ticker(new FrameTicker([this] { show(); }, this))
{
}

void FramePaced::setValue(const QVariant& value)
{
    if (value == m_value)
        return;
    m_value = value;
    emit valueChanged();
    // The first value has nothing on screen to wait behind.
    if (m_immediate || !m_shown.isValid())
        show();
    else if (showsValue())
        m_ticker->stop();
    else
        m_ticker->start();
}

void FramePaced::setImmediate(bool immediate)
{
    if (immediate == m_immediate)
        return;
    m_immediate = immediate;
    emit immediateChanged();
    if (m_immediate)
        show();
}

void FramePaced::setSteps(double steps)
{
    if (steps == m_steps)
        return;
    m_steps = steps;
    emit stepsChanged();
    // The shown value's step may differ at the new count.
    if (m_shown.isValid())
        show();
}

bool FramePaced::showsValue() const
{
    if (m_shown == m_value)
        return true;
    // With 200 steps, 0.501 and 0.502 both round to step 100 and count as the same. Steps of 0, or
    // a value that is no number, leave plain equality to decide.
    bool numbers = m_steps > 0;
    const double value = numbers ? m_value.toDouble(&numbers) : 0.0;
    const double shown = numbers ? m_shown.toDouble(&numbers) : 0.0;
    return numbers && std::round(value * m_steps) == std::round(shown * m_steps);
}

void FramePaced::show()
{
    m_ticker->stop();
    if (showsValue())
        return;
    m_shown = m_value;
    emit shownChanged();
}
