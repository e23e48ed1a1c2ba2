/*
 * Shows and closes desktop notifications through the session bus library. Each call looks up the
 * bus address and the library anew and keeps no connection here; without either, Show gives
 * nothing and the others give false.
 */
#include "engine/platform/notifications/DesktopNotice.h"

#include "engine/platform/SessionBus.h"
#include "engine/platform/bus/BusLibrary.h"

namespace engine {

namespace {

// The bus library, when there is a bus to speak to: without one nothing is loaded.
const BusBridge* Bus(std::string& address) {
    address = SessionBusAddress();
    return address.empty() ? nullptr : BusLibrary::Load();
}

}  // namespace

std::optional<std::uint32_t> DesktopNotice::Show() const {
    std::string address;
    const BusBridge* bus = Bus(address);
    if (bus == nullptr) return std::nullopt;
    // The c_str() pointers belong to this object's strings, which stay unchanged during the call
    // below.
    const BusNotice notice{appName.c_str(), title.c_str(), body.c_str(), soundName.c_str(), silent ? 1 : 0,
                           static_cast<int>(urgency)};
    std::uint32_t id = 0;
    // The id is passed on only after success, so a caller never takes the initial 0 for a service
    // id.
    if (!bus->showNotice(address.c_str(), &notice, &id)) return std::nullopt;
    return id;
}

bool DesktopNotice::Close(std::uint32_t serviceId) {
    std::string address;
    const BusBridge* bus = Bus(address);
    // Without a bus the right-hand side is not evaluated, so the null pointer is not followed.
    return bus != nullptr && bus->closeNotice(address.c_str(), serviceId) != 0;
}

bool DesktopNotice::ServiceAnswers() {
    std::string address;
    const BusBridge* bus = Bus(address);
    return bus != nullptr && bus->noticeServiceAnswers(address.c_str()) != 0;
}

}  // namespace engine
