#pragma once

#include <memory>
#include <string>

#include "app/device/IAtTracker.h"

namespace engine {
class AudienceTracker;
}

namespace ovf {

// The tracker on the desktop: each view and click is one hit for the collector at
// Settings::TRACKER_COLLECTOR_URL (engine/platform/AudienceTracker: sent without blocking a frame,
// kept in the settings store while the collector cannot be reached). A hit carries its kind ("view" or
// "click"), the site id and the call's fields under their own names. Calls before a successful Init
// are dropped with a log line.
class DesktopAtTracker : public IAtTracker {
  public:
    DesktopAtTracker();
    ~DesktopAtTracker() override;

    // Throws BridgeError for a site id that is not six digits.
    void Init(int siteId) override;
    void TrackView(int level2, const std::string& chapter1, const std::string& chapter2, const std::string& chapter3,
                   const std::string& page, const std::string& platform, const std::string& broadcaster,
                   const std::string& program, const std::string& level2type, const std::string& eventtype,
                   const std::string& mediatype) override;
    void TrackClick(int level2, const std::string& chapter1, const std::string& chapter2, const std::string& chapter3,
                    const std::string& page) override;
    // Coming back to the front is a good moment to try the hits that waited for the network.
    void OnApplicationDidBecomeActive() override;

    engine::AudienceTracker* backend() const { return backend_.get(); }

  private:
    std::unique_ptr<engine::AudienceTracker> backend_;
    std::string site_;
};

}  // namespace ovf
