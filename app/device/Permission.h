#pragma once

#include <string>

namespace ovf {

// The runtime permissions the app asks for.
enum class Permission { Gallery = 0, Camera = 1, Location = 2 };

// "Gallery", "Camera", "Location".
const char* PermissionDisplayName(Permission permission);
// The system's name of the permission ("android.permission.CAMERA"); any other value throws
// std::logic_error ("not implemented").
std::string PermissionSystemName(Permission permission);

}  // namespace ovf
