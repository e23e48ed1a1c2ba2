/*
 * Opens libmpv at run time and fills one process-wide table of function pointers from it. Load
 * runs Open through a once_flag; Open looks the entry points up with Resolve, copies them into the
 * table and then sets an atomic flag. Load and loaded read that flag, but Get returns the table
 * without checking it, so a successful Load has to come first.
 */
#include "engine/media/MpvLibrary.h"

#include <dlfcn.h>

#include <atomic>
#include <mutex>

namespace engine {
namespace {

std::once_flag opened;
std::atomic<bool> isLoaded{false};
MpvLibrary table{};
// Written only inside Open, so call_once orders the write before the read in Load and no lock is
// needed.
std::string failure;

// The library of the API major version the headers describe, so that the table's types match it.
std::string LibraryName() { return "libmpv.so." + std::to_string(MPV_CLIENT_API_VERSION >> 16); }

// F is deduced from the slot, so the untyped symbol is cast to the very signature the mpv headers
// declare.
template <class F>
bool Resolve(void* library, const char* name, F& slot) {
    slot = reinterpret_cast<F>(dlsym(library, name));
    if (slot == nullptr) failure = std::string("The video library lacks ") + name;
    return slot != nullptr;
}

void Open() {
    const std::string name = LibraryName();
    // Kept open for the rest of the run: mpv's threads may outlive any one player's use of it.
    void* library = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        // Reading dlerror also clears it, so the one result is kept for both the null test and the
        // text.
        const char* reason = dlerror();
        failure = "The video library " + name + " could not be opened" + (reason ? std::string(": ") + reason : "");
        return;
    }
    // Filled locally first: if an entry point is missing, the shared table keeps its null
    // pointers.
    MpvLibrary t{};
    // The chain stops at the first name not found, so failure tells of that one.
    const bool complete = Resolve(library, "mpv_create", t.create) && Resolve(library, "mpv_initialize", t.initialize) &&
                          Resolve(library, "mpv_terminate_destroy", t.terminateDestroy) &&
                          Resolve(library, "mpv_set_option_string", t.setOptionString) &&
                          Resolve(library, "mpv_request_log_messages", t.requestLogMessages) &&
                          Resolve(library, "mpv_set_wakeup_callback", t.setWakeupCallback) &&
                          Resolve(library, "mpv_wait_event", t.waitEvent) &&
                          Resolve(library, "mpv_observe_property", t.observeProperty) &&
                          Resolve(library, "mpv_command_async", t.commandAsync) &&
                          Resolve(library, "mpv_command_node_async", t.commandNodeAsync) &&
                          Resolve(library, "mpv_set_property_async", t.setPropertyAsync) &&
                          Resolve(library, "mpv_get_property", t.getProperty) &&
                          Resolve(library, "mpv_error_string", t.errorString) &&
                          Resolve(library, "mpv_render_context_create", t.renderContextCreate) &&
                          Resolve(library, "mpv_render_context_set_update_callback", t.renderContextSetUpdateCallback) &&
                          Resolve(library, "mpv_render_context_update", t.renderContextUpdate) &&
                          Resolve(library, "mpv_render_context_render", t.renderContextRender) &&
                          Resolve(library, "mpv_render_context_free", t.renderContextFree);
    if (!complete) {
        dlclose(library);
        return;
    }
    table = t;
    // Set after the copy, with release order: a thread that reads true with acquire also sees the
    // filled table.
    isLoaded.store(true, std::memory_order_release);
}

}  // namespace

const MpvLibrary* MpvLibrary::Load(std::string& error) {
    std::call_once(opened, Open);
    if (!isLoaded.load(std::memory_order_acquire)) {
        error = failure;
        return nullptr;
    }
    return &table;
}

bool MpvLibrary::loaded() { return isLoaded.load(std::memory_order_acquire); }

const MpvLibrary& MpvLibrary::Get() { return table; }

}  // namespace engine
