/*
 * Translates permissions into names with one switch per function; a new enumerator needs a case in
 * both.
 */
#include "app/device/Permission.h"

#include <stdexcept>

namespace ovf {

const char* PermissionDisplayName(Permission permission) {
    switch (permission) {
        case Permission::Gallery: return "Gallery";
        case Permission::Camera: return "Camera";
        case Permission::Location: return "Location";
    }
    // Reached by a value cast from outside the enum, which gets an empty name here but an
    // exception below.
    return "";
}

std::string PermissionSystemName(Permission permission) {
    switch (permission) {
        case Permission::Gallery: return "android.permission.WRITE_EXTERNAL_STORAGE";
        case Permission::Camera: return "android.permission.CAMERA";
        case Permission::Location: return "android.permission.ACCESS_FINE_LOCATION";
    }
    throw std::logic_error("not implemented");
}

}  // namespace ovf
