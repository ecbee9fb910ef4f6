#pragma once

#include <QString>

// "m:ss" of a duration in microseconds; minutes are not wrapped at 60.
QString formatTime(qint64 us);
