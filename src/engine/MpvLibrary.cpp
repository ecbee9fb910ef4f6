/*
 * Opens libmpv at run time and fills one process-wide table of its functions, through which
 * callers reach it. load() must return an empty string before the table from api() may be used;
 * any other return is the message for the user. A failed load can be tried again, while a
 * successful one makes later calls return at once.
 */
#include "engine/MpvLibrary.h"

#include "engine/MpvApi.h"

#include <dlfcn.h>

namespace {

MpvApi loadedApi;
bool loaded = false;

// The pointer type is deduced from the table's field, so that declaration alone fixes the
// signature; dlsym checks only the name.
template <typename F> bool resolve(void* library, F& function, const char* name)
{
    function = reinterpret_cast<F>(dlsym(library, name));
    return function != nullptr;
}

} // namespace

QString MpvLibrary::load()
{
    if (loaded)
        return {};
    // RTLD_NOW makes an unresolvable symbol fail here rather than during playback.
    void* library = dlopen(kFileName, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        return QStringLiteral("TAVRO FM cannot play music: %1 could not be loaded (%2). "
                              "Install libmpv (Debian: apt install libmpv2).")
            .arg(QLatin1StringView(kFileName), QString::fromLocal8Bit(dlerror()));
    }
    MpvApi& api = loadedApi;
    // The chain stops at the first missing name, leaving later fields unset.
    const bool ok = resolve(library, api.create, "mpv_create") &&
                    resolve(library, api.initialize, "mpv_initialize") &&
                    resolve(library, api.terminateDestroy, "mpv_terminate_destroy") &&
                    resolve(library, api.setOptionString, "mpv_set_option_string") &&
                    resolve(library, api.observeProperty, "mpv_observe_property") &&
                    resolve(library, api.setWakeupCallback, "mpv_set_wakeup_callback") &&
                    resolve(library, api.waitEvent, "mpv_wait_event") &&
                    resolve(library, api.commandNodeAsync, "mpv_command_node_async") &&
                    resolve(library, api.setPropertyAsync, "mpv_set_property_async") &&
                    resolve(library, api.getPropertyAsync, "mpv_get_property_async") &&
                    resolve(library, api.requestLogMessages, "mpv_request_log_messages") &&
                    resolve(library, api.errorString, "mpv_error_string") &&
                    resolve(library, api.streamCbAddRo, "mpv_stream_cb_add_ro");
    if (!ok) {
        dlclose(library);
        return QStringLiteral("TAVRO FM cannot play music: %1 lacks the client API it needs.")
            .arg(QLatin1StringView(kFileName));
    }
    // The handle is not kept: the library stays mapped until the process ends, so the pointers
    // remain valid.
    loaded = true;
    return {};
}

bool MpvLibrary::isLoaded()
{
    return loaded;
}

const MpvApi& MpvLibrary::api()
{
    return loadedApi;
}
