#pragma once

#include "app/device/Permission.h"

namespace ovf {

// Runtime permissions of the device bridge. Init binds it (a failure throws). HasPermission answers
// at once; RequestPermission answers later with an engine message to the receiving element
// (PermissionManager's): "HandlePermissionGranted" or "HandlePermissionDenied" (its text carries
// nothing). The answer does not name the permission; the caller knows which request is pending.
class IPermission {
  public:
    virtual ~IPermission() = default;

    virtual void Init() = 0;
    virtual bool HasPermission(Permission permission) = 0;
    virtual void RequestPermission(Permission permission) = 0;
};

}  // namespace ovf
