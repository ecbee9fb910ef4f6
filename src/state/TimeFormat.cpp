#include "state/TimeFormat.h"

QString formatTime(qint64 us)
{
    const qint64 minutes = us / 60'000'000;
    // Truncation toward zero can leave a negative remainder; keep 0 to 59.
    const qint64 seconds = ((us / 1'000'000) % 60 + 60) % 60;
    return QStringLiteral("%1:%2").arg(minutes).arg(seconds, 2, 10, QLatin1Char('0'));
}
