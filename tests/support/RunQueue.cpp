/*
 * Reads the count afresh at each call and turns its nanoseconds into milliseconds.
 */
#include "support/RunQueue.h"

#include <QByteArray>
#include <QFile>
#include <QList>

double RunQueue::waitedMs()
{
    QFile schedstat(QStringLiteral("/proc/thread-self/schedstat"));
    if (!schedstat.open(QIODevice::ReadOnly))
        return 0;
    return schedstat.readAll().split(' ').value(1).toDouble() / 1e6;
}
