/*
 * Answers permission questions by probing the device at the moment of asking, with nothing
 * remembered; a request runs the same probe and sends the outcome as a message.
 */
#include "app/device/DesktopPermission.h"

#include "app/device/BridgeMessages.h"
#include "engine/platform/permission/DevicePermissions.h"

namespace ovf {

bool DesktopPermission::HasPermission(Permission permission) {
    PermissionSystemName(permission);  // an unknown value is an error, as on the phone
    switch (permission) {
        case Permission::Gallery: return engine::DevicePermissions::PicturesReadable();
        case Permission::Camera: return engine::DevicePermissions::CameraOpens();
        case Permission::Location: return engine::DevicePermissions::LocationAvailable();
    }
    // Each listed permission returns from its own case, so a newly added one ends here as refused
    // until it gets a case.
    return false;
}

void DesktopPermission::RequestPermission(Permission permission) {
    const bool granted = HasPermission(permission);
    SendBridgeMessage(receiver_, granted ? "HandlePermissionGranted" : "HandlePermissionDenied", "");
}

}  // namespace ovf
