#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/device/IAtTracker.h"
#include "engine/loop/Loop.h"

namespace ovf::test {

// A tracker that writes down every call, as "view|level2|chapter1|…" lines.
class RecordingTracker : public IAtTracker {
  public:
    explicit RecordingTracker(std::shared_ptr<std::vector<std::string>> calls) : calls_(std::move(calls)) {}
    void Init(int siteId) override;
    void TrackView(int level2, const std::string& chapter1, const std::string& chapter2, const std::string& chapter3,
                   const std::string& page, const std::string& platform, const std::string& broadcaster,
                   const std::string& program, const std::string& level2type, const std::string& eventtype,
                   const std::string& mediatype) override;
    void TrackClick(int level2, const std::string& chapter1, const std::string& chapter2, const std::string& chapter3,
                    const std::string& page) override;
    void OnApplicationDidBecomeActive() override;

  private:
    std::shared_ptr<std::vector<std::string>> calls_;
};

// A frame loop on the manual clock whose scene is the current one, for the managers.
struct ManagerScene {
    engine::Loop loop{std::make_shared<engine::ManualClock>()};
    void Frames(int count) { loop.RunFrames(count, 1.0 / 60); }
};

}  // namespace ovf::test
