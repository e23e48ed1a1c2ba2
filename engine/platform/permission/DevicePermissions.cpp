#include "engine/platform/permission/DevicePermissions.h"

#include <unistd.h>

#include "engine/platform/UserFolders.h"
#include "engine/platform/gallery/CameraLibrary.h"
#include "engine/platform/gallery/DeviceCamera.h"

namespace engine {

bool DevicePermissions::PicturesReadable() {
    const std::string folder = UserFolders::Pictures();
    return !folder.empty() && ::access(folder.c_str(), R_OK | X_OK) == 0;
}

bool DevicePermissions::CameraOpens() {
    // A device node was found by opening it and asking for its capture capability; a source a test
    // set stands for a camera that is there. Only then is the camera library opened: without it
    // (logged once by the loader) there is no camera to allow.
    if (!DeviceCamera::FindSource().has_value()) return false;
    std::string reason;
    return CameraLibrary::Load(reason) != nullptr;
}

}  // namespace engine
