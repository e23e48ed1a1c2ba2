#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/device/IAtTracker.h"
#include "app/device/IGallery.h"
#include "app/device/IPermission.h"
#include "app/device/IShare.h"

namespace ovf {

// Makes the device bridge's classes for the managers: the desktop classes unless a test put its own
// in their place. `receiver` is the path of the element that gets the class's result messages.
class DeviceBridge {
  public:
    template <class Interface>
    using Factory = std::function<std::unique_ptr<Interface>(const std::string& receiver)>;

    static std::unique_ptr<IGallery> NewGallery(const std::string& receiver);
    static std::unique_ptr<IShare> NewShare(const std::string& receiver);
    static std::unique_ptr<IPermission> NewPermission(const std::string& receiver);
    static std::unique_ptr<IAtTracker> NewAtTracker(const std::string& receiver);

    // An empty factory brings the desktop class back.
    static void SetGalleryFactory(Factory<IGallery> factory);
    static void SetShareFactory(Factory<IShare> factory);
    static void SetPermissionFactory(Factory<IPermission> factory);
    static void SetAtTrackerFactory(Factory<IAtTracker> factory);
};

}  // namespace ovf
