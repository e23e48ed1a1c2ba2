/*
 * Keeps one replaceable factory for each of the four interfaces and looks it up at every request,
 * so a newly set factory affects later objects and leaves existing ones alone. The New functions
 * give the caller sole ownership of what they return. The stored factories have no lock, so set
 * them while no other thread is making an object.
 */
#include "app/device/DeviceBridge.h"

#include "app/device/DesktopAtTracker.h"
#include "app/device/DesktopGallery.h"
#include "app/device/DesktopPermission.h"
#include "app/device/DesktopShare.h"

namespace ovf {

namespace {

template <class Interface>
DeviceBridge::Factory<Interface>& Override() {
    // The template gives each Interface its own static, created empty at first use, so it does not
    // depend on the order in which source files initialise their globals.
    static DeviceBridge::Factory<Interface> factory;
    return factory;
}

template <class Interface, class Desktop>
std::unique_ptr<Interface> Make(const std::string& receiver) {
    // An empty std::function tests false, which selects the desktop class.
    if (auto& factory = Override<Interface>()) return factory(receiver);
    return std::make_unique<Desktop>(receiver);
}

}  // namespace

std::unique_ptr<IGallery> DeviceBridge::NewGallery(const std::string& receiver) {
    return Make<IGallery, DesktopGallery>(receiver);
}
std::unique_ptr<IShare> DeviceBridge::NewShare(const std::string& receiver) {
    return Make<IShare, DesktopShare>(receiver);
}
std::unique_ptr<IPermission> DeviceBridge::NewPermission(const std::string& receiver) {
    return Make<IPermission, DesktopPermission>(receiver);
}
std::unique_ptr<IAtTracker> DeviceBridge::NewAtTracker(const std::string& receiver) {
    if (auto& factory = Override<IAtTracker>()) return factory(receiver);
    // The tracker sends nothing back, so it needs no receiver.
    return std::make_unique<DesktopAtTracker>();
}

void DeviceBridge::SetGalleryFactory(Factory<IGallery> factory) { Override<IGallery>() = std::move(factory); }
void DeviceBridge::SetShareFactory(Factory<IShare> factory) { Override<IShare>() = std::move(factory); }
void DeviceBridge::SetPermissionFactory(Factory<IPermission> factory) { Override<IPermission>() = std::move(factory); }
void DeviceBridge::SetAtTrackerFactory(Factory<IAtTracker> factory) { Override<IAtTracker>() = std::move(factory); }

}  // namespace ovf
