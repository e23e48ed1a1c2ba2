#pragma once

#include <string>

namespace ovf {

// The audience tracker of the device bridge. Init binds it with the tracker's six-digit site id (a
// failure to bind throws, and reaches the manager's Init); every call returns at once and nothing
// comes back.
class IAtTracker {
  public:
    virtual ~IAtTracker() = default;

    virtual void Init(int siteId) = 0;
    virtual void TrackView(int level2, const std::string& chapter1, const std::string& chapter2,
                           const std::string& chapter3, const std::string& page, const std::string& platform,
                           const std::string& broadcaster, const std::string& program, const std::string& level2type,
                           const std::string& eventtype, const std::string& mediatype) = 0;
    virtual void TrackClick(int level2, const std::string& chapter1, const std::string& chapter2,
                            const std::string& chapter3, const std::string& page) = 0;
    // The app came back to the front.
    virtual void OnApplicationDidBecomeActive() = 0;
};

}  // namespace ovf
