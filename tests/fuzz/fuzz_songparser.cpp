// libFuzzer target: one catalogue entry, any bytes.
#include "catalogue/SongParser.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QString base = QStringLiteral("https://127.0.0.1/songs/");
    const QString entry = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const Song song = parseEntry(entry, base);
    // The entry identifies the song unchanged; title and artist come from it.
    if (song.file() != entry || song.artist().isEmpty() || song.title().size() > entry.size() ||
        !song.url().startsWith(base))
        std::abort();
    return 0;
}
