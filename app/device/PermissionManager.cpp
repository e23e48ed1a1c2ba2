/*
 * Passes requests to the bridge and turns its two answer messages into one event.
 */
#include "app/device/PermissionManager.h"

#include "app/device/DeviceBridge.h"
#include "engine/io/Log.h"

namespace ovf {

void PermissionManager::Init() {
    Singleton<PermissionManager>::Init();
    // The handlers are in place before the bridge is bound, so an early answer finds them.
    AddMessageHandler("HandlePermissionGranted", &PermissionManager::HandlePermissionGranted);
    AddMessageHandler("HandlePermissionDenied", &PermissionManager::HandlePermissionDenied);
    // The element's path tells the bridge where to send its answers.
    handler_ = DeviceBridge::NewPermission(element().path());
    handler_->Init();
}

void PermissionManager::RequestPermission(Permission permission) {
    // Without a bridge OnPermissionChanged is not raised.
    if (!handler_) {
        engine::log::Warn("Permission {} asked for before the bridge was bound", PermissionDisplayName(permission));
        return;
    }
    handler_->RequestPermission(permission);
}

void PermissionManager::HandlePermissionGranted(const std::string&) { OnPermissionChanged.Raise(true); }

void PermissionManager::HandlePermissionDenied(const std::string&) { OnPermissionChanged.Raise(false); }

}  // namespace ovf
