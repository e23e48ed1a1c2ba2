#pragma once

#include <memory>

#include "app/core/Singleton.h"
#include "app/device/IShare.h"

namespace ovf {

// The system share sheet of the device bridge for the rest of the app.
class ShareManager : public Singleton<ShareManager> {
  public:
    // Makes the bridge's share class, which binds as it is made (a failure throws).
    void Init() override;

    IShare* handler() const { return handler_.get(); }

  private:
    std::unique_ptr<IShare> handler_;
};

}  // namespace ovf
