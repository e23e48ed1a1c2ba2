#pragma once

#include <memory>
#include <string>

#include "app/core/Singleton.h"
#include "app/device/IPermission.h"
#include "engine/loop/Event.h"

namespace ovf {

// The runtime permissions of the device bridge for the rest of the app.
class PermissionManager : public Singleton<PermissionManager> {
  public:
    using PermissionEvent = engine::Event<bool>;

    // Raised with the answer to a RequestPermission; it does not name the permission.
    PermissionEvent OnPermissionChanged;

    // Makes and binds the bridge's permission class (a failure throws) and takes its answers.
    void Init() override;

    bool HasPermission(Permission permission) { return handler_ ? handler_->HasPermission(permission) : false; }
    void RequestPermission(Permission permission);

    // The bridge's answers (engine messages by these names).
    void HandlePermissionGranted(const std::string& ignore = {});
    void HandlePermissionDenied(const std::string& ignore = {});

    IPermission* handler() const { return handler_.get(); }

  private:
    std::unique_ptr<IPermission> handler_;
};

}  // namespace ovf
