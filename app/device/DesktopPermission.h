#pragma once

#include <string>

#include "app/device/IPermission.h"

namespace ovf {

// Permissions on the desktop (engine/platform/permission): the gallery when the pictures folder can
// be read, the camera when a capture device opens, location never. A request is not a question to the
// viewer here: the same answer is sent to the receiver on the next frame.
class DesktopPermission : public IPermission {
  public:
    explicit DesktopPermission(std::string receiver) : receiver_(std::move(receiver)) {}

    void Init() override {}
    bool HasPermission(Permission permission) override;
    void RequestPermission(Permission permission) override;

  private:
    std::string receiver_;
};

}  // namespace ovf
