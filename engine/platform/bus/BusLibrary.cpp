/*
 * Opens the session bus library once and publishes its function table through an atomic pointer.
 * Load triggers the opening; loaded only looks, so it stays false until a Load has succeeded.
 */
#include "engine/platform/bus/BusLibrary.h"

#include <atomic>
#include <mutex>
#include <string>

#include "engine/io/Log.h"
#include "engine/platform/OnDemandLibrary.h"

namespace engine {
namespace {

// A failed attempt also uses up the flag, so Load keeps returning null and does not try again.
std::once_flag busOpened;
std::atomic<const BusBridge*> busTable{nullptr};

void OpenBus() {
    std::string failure;
    void* entry = OpenOnDemandLibrary("libovf_platform_bus_bridge.so", "ovf_bus_bridge", "session bus library", failure);
    const BusBridge* bridge = entry ? reinterpret_cast<BusBridgeEntry>(entry)() : nullptr;
    // The version is compared before the table is published, so callers of Load do not get a table
    // of another shape.
    if (entry != nullptr && (bridge == nullptr || bridge->version != kBusBridgeVersion)) {
        failure = "the session bus library does not fit this program";
        bridge = nullptr;
    }
    if (bridge == nullptr) {
        log::Warn("Session bus: {}; notifications and the portal's file chooser are not available", failure);
        return;
    }
    busTable.store(bridge, std::memory_order_release);
}

}  // namespace

const BusBridge* BusLibrary::Load() {
    std::call_once(busOpened, OpenBus);
    return busTable.load(std::memory_order_acquire);
}

bool BusLibrary::loaded() { return busTable.load(std::memory_order_acquire) != nullptr; }

}  // namespace engine
