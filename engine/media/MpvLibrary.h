#pragma once

#include <mpv/client.h>
#include <mpv/render.h>

#include <string>

namespace engine {

// The entry points of libmpv that the player uses. The library is opened the first time a video is
// prepared, not when the program starts: it brings about a hundred further shared objects with it,
// which a run that never plays a video should not have to load and relocate. The headers only give
// the types; every call goes through this table.
struct MpvLibrary {
    decltype(&mpv_create) create;
    decltype(&mpv_initialize) initialize;
    decltype(&mpv_terminate_destroy) terminateDestroy;
    decltype(&mpv_set_option_string) setOptionString;
    decltype(&mpv_request_log_messages) requestLogMessages;
    decltype(&mpv_set_wakeup_callback) setWakeupCallback;
    decltype(&mpv_wait_event) waitEvent;
    decltype(&mpv_observe_property) observeProperty;
    decltype(&mpv_command_async) commandAsync;
    decltype(&mpv_command_node_async) commandNodeAsync;
    decltype(&mpv_set_property_async) setPropertyAsync;
    decltype(&mpv_get_property) getProperty;
    decltype(&mpv_error_string) errorString;
    decltype(&mpv_render_context_create) renderContextCreate;
    decltype(&mpv_render_context_set_update_callback) renderContextSetUpdateCallback;
    decltype(&mpv_render_context_update) renderContextUpdate;
    decltype(&mpv_render_context_render) renderContextRender;
    decltype(&mpv_render_context_free) renderContextFree;

    // Opens the library on first use (any thread; later calls return at once). Null, with the reason
    // in error, when it is missing or lacks an entry point; the failure is remembered.
    static const MpvLibrary* Load(std::string& error);
    // Whether Load has opened it already in this process (for tests and benchmarks).
    static bool loaded();
    // The table once Load succeeded: only for code that runs on a session made after that.
    static const MpvLibrary& Get();
};

// The open library's table (see MpvLibrary::Get).
inline const MpvLibrary& Mpv() { return MpvLibrary::Get(); }

}  // namespace engine
