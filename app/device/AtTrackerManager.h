#pragma once

#include <memory>

#include "app/core/Singleton.h"
#include "app/device/IAtTracker.h"

namespace ovf {

// Holds the audience tracker of the device bridge for the run.
class AtTrackerManager : public Singleton<AtTrackerManager> {
  public:
    // Makes the tracker and binds it with the site id of the settings; a failure to bind throws
    // (BridgeError) and leaves the manager uninitialised.
    void Init() override;
    void OnApplicationFocus(bool focused) override;

    // The bound tracker; nullptr before Init.
    IAtTracker* handler() const { return handler_.get(); }
    bool isInitialized() const { return isInitialized_; }

  private:
    std::unique_ptr<IAtTracker> handler_;
    bool isInitialized_ = false;
};

}  // namespace ovf
