#pragma once

#include "settings/PreferenceStore.h"

#include <optional>

// Numbered preference sets whose three values all follow from the number, so
// a file read back shows whether it holds one whole set or a mix of two.
Preferences preferenceSet(qint64 n);

// The number of the set p is, or nothing if p is no whole set.
std::optional<qint64> numberOf(const Preferences& p);
