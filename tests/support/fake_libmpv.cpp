// A stand-in for libmpv.so.2 that loads and offers the whole client API but
// will not start: mpv_create fails, or with TAVRO_FAKE_MPV_FAIL=initialize
// mpv_initialize does. The program finds it first through LD_LIBRARY_PATH.
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// mpv_create hands out its address as a non-null handle; nothing here reads or writes the value.
int handle;
// Negative, because libmpv's calls report errors as numbers below zero and success as zero or
// more.
constexpr int kUnsupported = -12;

// An unset variable counts as "create". With "initialize", mpv_create gives the handle and
// mpv_initialize then fails; a value that names neither call lets both succeed.
bool failsAt(const char* call)
{
    const char* at = std::getenv("TAVRO_FAKE_MPV_FAIL");
    return std::strcmp(at != nullptr ? at : "create", call) == 0;
}

} // namespace

extern "C" {

// C linkage and default visibility keep the plain name in the library's symbol table, where a
// caller looks it up, even in a build that hides symbols.
__attribute__((visibility("default"))) void* mpv_create()
{
    return failsAt("create") ? nullptr : &handle;
}

__attribute__((visibility("default"))) int mpv_initialize(void*)
{
    return failsAt("initialize") ? kUnsupported : 0;
}

__attribute__((visibility("default"))) const char* mpv_error_string(int)
{
    // The same text answers each error code, so the code passed in cannot be told from the
    // message.
    return "unsupported";
}

__attribute__((visibility("default"))) void mpv_terminate_destroy(void*) {}
// Setup calls such as options, observers, stream protocols and log requests report success, which
// leaves mpv_create or mpv_initialize as the step that fails. Commands and asynchronous property
// calls report an error.
__attribute__((visibility("default"))) int mpv_set_option_string(void*, const char*, const char*)
{
    return 0;
}
__attribute__((visibility("default"))) int mpv_observe_property(void*, std::uint64_t, const char*,
                                                                int)
{
    return 0;
}
__attribute__((visibility("default"))) void mpv_set_wakeup_callback(void*, void (*)(void*), void*)
{
}
__attribute__((visibility("default"))) void* mpv_wait_event(void*, double)
{
    return nullptr;
}
__attribute__((visibility("default"))) int mpv_command_node_async(void*, std::uint64_t, void*)
{
    return kUnsupported;
}
__attribute__((visibility("default"))) int mpv_set_property_async(void*, std::uint64_t, const char*,
                                                                  int, void*)
{
    return kUnsupported;
}
__attribute__((visibility("default"))) int mpv_get_property_async(void*, std::uint64_t, const char*,
                                                                  int)
{
    return kUnsupported;
}
__attribute__((visibility("default"))) int mpv_stream_cb_add_ro(void*, const char*, void*, void*)
{
    return 0;
}
__attribute__((visibility("default"))) int mpv_request_log_messages(void*, const char*)
{
    return 0;
}
}
