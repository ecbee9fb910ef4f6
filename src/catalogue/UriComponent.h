#pragma once

#include <QString>

// ECMAScript's encodeURIComponent: the whole file name becomes one path segment.
QString encodeUriComponent(const QString& text);
