#pragma once

#include "catalogue/Song.h"

// Turns one catalogue entry ("Artist - Title.mp3") into a song.
Song parseEntry(const QString& entry, const QString& baseUrl);
