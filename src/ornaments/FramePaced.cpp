#include "ornaments/FramePaced.h"

#include "ornaments/FrameTicker.h"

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

void FramePaced::show()
{
    m_ticker->stop();
    if (m_shown == m_value)
        return;
    m_shown = m_value;
    emit shownChanged();
}
