/*
 * Opens the camera library at most once per process and publishes its function table through an
 * atomic pointer. Load runs that single attempt and then reports either the table or the stored
 * reason, while loaded only looks and never triggers the opening.
 */
#include "engine/platform/gallery/CameraLibrary.h"

#include <atomic>
#include <mutex>

#include "engine/io/Log.h"
#include "engine/platform/OnDemandLibrary.h"

namespace engine {
namespace {

std::once_flag opened;
std::atomic<const CameraBridge*> table{nullptr};
std::string failure;

void Open() {
    void* entry = OpenOnDemandLibrary("libovf_platform_media_bridge.so", "ovf_camera_bridge", "camera library", failure);
    if (entry == nullptr) return;
    const CameraBridge* bridge = reinterpret_cast<CameraBridgeEntry>(entry)();
    if (bridge == nullptr || bridge->version != kCameraBridgeVersion) {
        failure = "the camera library does not fit this program";
        return;
    }
    // Stored only after the version check. The failure text needs no lock, because it is written
    // only inside the call_once that readers pass first.
    table.store(bridge, std::memory_order_release);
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
