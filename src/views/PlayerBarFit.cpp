#include "views/PlayerBarFit.h"

#include <algorithm>

PlayerBarFit::Fit PlayerBarFit::fit(const Widths& w)
{
    // Time label and queue button, always there.
    const double kept = w.time + w.spacing + w.queue;
    // With the volume label and a slider of no width.
    const double withVolume = kept + w.volumeLabel + 2 * w.spacing;
    const double room = w.available - withVolume;
    if (room - w.spacing - w.bass >= kFullVolumeWidth)
        return {true, true, kFullVolumeWidth};
    if (room >= kShortVolumeWidth)
        return {false, true, std::min(room, kFullVolumeWidth)};
    return {false, false, 0};
}

void PlayerBarFit::set(double& field, double width)
{
    if (field == width)
        return;
    field = width;
    m_fit = fit(m_widths);
    emit changed();
}
