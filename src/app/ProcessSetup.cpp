#include "app/ProcessSetup.h"

#include <clocale>
#include <malloc.h>

namespace {

constexpr int kMmapThreshold = 128 * 1024;

} // namespace

void setUpProcess()
{
    // libmpv refuses to start under a locale whose decimal point is not ".".
    std::setlocale(LC_NUMERIC, "C");
    // Each opened song makes and frees large buffers. With glibc's sliding
    // mmap threshold, one such free moves later ones onto the heap, which
    // keeps them: resident memory then grew by 10 MiB steps over a long
    // session. A fixed threshold hands big buffers back when they are freed.
    mallopt(M_MMAP_THRESHOLD, kMmapThreshold);
    mallopt(M_TRIM_THRESHOLD, kMmapThreshold);
}
