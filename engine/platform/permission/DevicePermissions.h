#pragma once

namespace engine {

// What this desktop lets the app use, asked on every call: the pictures folder (the gallery) is
// allowed when it can be read, the camera when a capture device opens (engine/platform/gallery/
// Camera). The desktop has no location service for the app: location is never allowed.
class DevicePermissions {
public:
    static bool PicturesReadable();
    static bool CameraOpens();
    static bool LocationAvailable() { return false; }
};

}  // namespace engine
