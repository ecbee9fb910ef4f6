#pragma once

#include <QString>

struct MpvApi;

// libmpv, loaded at run time so the program can say what is wrong instead of
// failing in the loader. Only the engine reaches its functions.
class MpvLibrary
{
public:
    // The file loaded, as diagnostics name it.
    static constexpr const char* kFileName = "libmpv.so.2";

    // Loads libmpv once per process. Returns an empty text on success, else a
    // diagnostic naming the library.
    static QString load();
    static bool isLoaded();
    // Filled in by a successful load().
    static const MpvApi& api();
};
