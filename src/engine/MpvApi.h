#pragma once

#include <mpv/client.h>
#include <mpv/stream_cb.h>

// libmpv's client API, resolved from the library MpvLibrary loaded. Kept
// apart so that only the engine's own files see libmpv's header.
struct MpvApi
{
    decltype(&mpv_create) create = nullptr;
    decltype(&mpv_initialize) initialize = nullptr;
    decltype(&mpv_terminate_destroy) terminateDestroy = nullptr;
    decltype(&mpv_set_option_string) setOptionString = nullptr;
    decltype(&mpv_observe_property) observeProperty = nullptr;
    decltype(&mpv_set_wakeup_callback) setWakeupCallback = nullptr;
    decltype(&mpv_wait_event) waitEvent = nullptr;
    decltype(&mpv_command_node_async) commandNodeAsync = nullptr;
    decltype(&mpv_set_property_async) setPropertyAsync = nullptr;
    decltype(&mpv_get_property_async) getPropertyAsync = nullptr;
    decltype(&mpv_request_log_messages) requestLogMessages = nullptr;
    decltype(&mpv_error_string) errorString = nullptr;
    decltype(&mpv_stream_cb_add_ro) streamCbAddRo = nullptr;
};
