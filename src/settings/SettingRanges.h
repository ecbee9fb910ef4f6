#pragma once

#include <algorithm>
#include <array>

// The ranges of the two settings the engine is given, stated once.

// The volume runs from 0 (silent) to this, full.
inline constexpr double kVolumeMax = 1.0;
// Bass levels run from 0 (no boost) to this.
inline constexpr int kBassLevelMax = 10;
// The gain of the bass boost in decibels at each level.
inline constexpr std::array<int, kBassLevelMax + 1> kBassGains = {0,  4,  8,  11, 14, 17,
                                                                  20, 23, 26, 29, 33};

inline double clampedVolume(double volume)
{
    return std::clamp(volume, 0.0, kVolumeMax);
}

inline int clampedBass(int level)
{
    return std::clamp(level, 0, kBassLevelMax);
}
