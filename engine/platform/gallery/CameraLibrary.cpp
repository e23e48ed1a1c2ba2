#include "engine/platform/gallery/CameraLibrary.h"

#include <dlfcn.h>

#include <atomic>
#include <filesystem>
#include <mutex>

#include "engine/io/Log.h"
#include "engine/io/Paths.h"

namespace engine {
namespace {

constexpr const char* kFileName = "libovf_platform_media_bridge.so";

std::once_flag opened;
std::atomic<const CameraBridge*> table{nullptr};
std::string failure;

void Open() {
    std::string tried;
    for (const std::filesystem::path candidate : Paths::onDemandLibraryCandidates(kFileName)) {
        std::error_code ec;
        if (!std::filesystem::exists(candidate, ec)) {
            tried += (tried.empty() ? "" : ", ") + candidate.string();
            continue;
        }
        // Kept open for the rest of the run: libav* keeps state of its own once registered.
        void* library = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) {
            const char* reason = dlerror();
            failure = "the camera library " + candidate.string() + " could not be opened" +
                      (reason ? std::string(": ") + reason : "");
            return;
        }
        auto entry = reinterpret_cast<CameraBridgeEntry>(dlsym(library, "ovf_camera_bridge"));
        const CameraBridge* bridge = entry ? entry() : nullptr;
        if (bridge == nullptr || bridge->version != kCameraBridgeVersion) {
            failure = "the camera library " + candidate.string() + " does not fit this program";
            dlclose(library);
            return;
        }
        table.store(bridge, std::memory_order_release);
        return;
    }
    failure = "no camera library (looked for " + tried + ")";
}

}  // namespace

const CameraBridge* CameraLibrary::Load(std::string& error) {
    std::call_once(opened, [] {
        Open();
        if (!loaded()) log::Warn("Camera: {}; the camera is not available", failure);
    });
    const CameraBridge* bridge = table.load(std::memory_order_acquire);
    if (bridge == nullptr) error = failure;
    return bridge;
}

bool CameraLibrary::loaded() { return table.load(std::memory_order_acquire) != nullptr; }

}  // namespace engine
