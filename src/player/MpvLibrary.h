#pragma once

#include <mpv/client.h>

#include <QString>

// libmpv, loaded at run time so the program can say what is wrong instead of
// failing in the loader. Only the engine reaches it.
class MpvLibrary
{
public:
    // The client API, resolved from the loaded library.
    struct Api
    {
        decltype(&mpv_create) create = nullptr;
        decltype(&mpv_initialize) initialize = nullptr;
        decltype(&mpv_terminate_destroy) terminateDestroy = nullptr;
        decltype(&mpv_set_option_string) setOptionString = nullptr;
        decltype(&mpv_observe_property) observeProperty = nullptr;
        decltype(&mpv_set_wakeup_callback) setWakeupCallback = nullptr;
        decltype(&mpv_wait_event) waitEvent = nullptr;
        decltype(&mpv_command_async) commandAsync = nullptr;
        decltype(&mpv_set_property_async) setPropertyAsync = nullptr;
        decltype(&mpv_get_property_async) getPropertyAsync = nullptr;
        decltype(&mpv_request_log_messages) requestLogMessages = nullptr;
        decltype(&mpv_error_string) errorString = nullptr;
    };

    // The file loaded, as diagnostics name it.
    static constexpr const char* kFileName = "libmpv.so.2";

    // Loads libmpv once per process. Returns an empty text on success, else a
    // diagnostic naming the library.
    static QString load();
    static bool isLoaded();
    // Filled in by a successful load().
    static const Api& api();
};
