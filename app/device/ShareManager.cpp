/*
 * Creates the bridge's share object when the singleton starts, giving it this element's path.
 */
#include "app/device/ShareManager.h"

#include "app/device/DeviceBridge.h"

namespace ovf {

void ShareManager::Init() {
    Singleton<ShareManager>::Init();
    handler_ = DeviceBridge::NewShare(element().path());
}

}  // namespace ovf
