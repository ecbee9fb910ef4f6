#pragma once

#include "settings/PreferenceStore.h"

#include <QByteArray>

// The preference file's text, byte for byte what QSettings writes for the
// three keys in its INI format, so QSettings (and every build before this
// one) reads it back as ever. Written here rather than by QSettings because
// QSettings reserves its buffer anew for every entry of a list: 100,000
// likes then cost a copy of the whole text per like wherever realloc cannot
// grow in place (as under the address sanitizer). This is one pass.
QByteArray preferenceText(const Preferences& preferences);
