/*
 * Makes a repeatable list of song names and reads the process's memory and the thread's CPU time
 * from Linux. Both memory readers go through one lookup in /proc/self/status.
 */
#include "ScaleFixtures.h"

#include <QFile>

#include <ctime>
#include <random>

namespace {

// The field is passed with its colon, because the number is read from what follows it: "VmRSS:
// 1234 kB" gives 1234. An unreadable file or an absent field gives -1.
long statusKiB(const QByteArray& field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').first().toLong();
    }
    return -1;
}

} // namespace

QStringList madeUpEntries(int count)
{
    static const char* const kWords[] = {"Neon",   "Static", "Drift", "Echo",  "Pulse",  "Velvet",
                                         "Signal", "Ghost",  "Orbit", "Lumen", "Cobalt", "Haze",
                                         "Rust",   "Tide",   "Vapor", "Ember"};
    std::mt19937 random(42);
    std::uniform_int_distribution<int> word(0, 15);
    QStringList entries;
    entries.reserve(count);
    for (int i = 0; i < count; ++i) {
        const QString artist = QStringLiteral("%1 %2 %3")
                                   .arg(QLatin1StringView(kWords[word(random)]),
                                        QLatin1StringView(kWords[word(random)]))
                                   .arg(i % 997);
        // The running number i keeps entries distinct when the same words are drawn again.
        entries.append(QStringLiteral("%1 - %2 %3 %4.mp3")
                           .arg(artist, QLatin1StringView(kWords[word(random)]),
                                QLatin1StringView(kWords[word(random)]))
                           .arg(i));
    }
    // Sorting by text means an entry's index is no longer the number in its title.
    entries.sort();
    return entries;
}

long residentKiB()
{
    return statusKiB("VmRSS:");
}

long peakResidentKiB()
{
    return statusKiB("VmHWM:");
}

void resetPeakResident()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    // If this cannot be opened, the old peak simply stays.
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}
