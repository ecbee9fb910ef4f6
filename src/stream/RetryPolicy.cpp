#include "stream/RetryPolicy.h"

#include <algorithm>

std::optional<qint64> RetryPolicy::delayMs(qint64 outageMs, int triesMade)
{
    if (outageMs >= kGiveUpMs)
        return std::nullopt;
    if (outageMs >= kEarlyPhaseMs)
        return kLateMs;
    // Doubling from the first wait up to the early pace: 0.5, 1, 2, 4, 4 s.
    const int doublings = std::clamp(triesMade, 0, 4);
    return std::min(kFirstMs << doublings, kEarlyMs);
}
