/*
 * Records tracker calls as text instead of sending them. Each method appends one line to the
 * shared list, starting with the kind of call and followed by its values with bars between them,
 * so a test can compare both content and order.
 */
#include "tests/app/device/DeviceTestSupport.h"

namespace ovf::test {

void RecordingTracker::Init(int siteId) { calls_->push_back("init|" + std::to_string(siteId)); }

void RecordingTracker::TrackView(int level2, const std::string& chapter1, const std::string& chapter2,
                                 const std::string& chapter3, const std::string& page, const std::string& platform,
                                 const std::string& broadcaster, const std::string& program,
                                 const std::string& level2type, const std::string& eventtype,
                                 const std::string& mediatype) {
    // Empty values keep their place, so a missing chapter still shows: level 43 with three empty
    // chapters and page "home" starts as "view|43||||home".
    calls_->push_back("view|" + std::to_string(level2) + "|" + chapter1 + "|" + chapter2 + "|" + chapter3 + "|" + page +
                      "|" + platform + "|" + broadcaster + "|" + program + "|" + level2type + "|" + eventtype + "|" +
                      mediatype);
}

void RecordingTracker::TrackClick(int level2, const std::string& chapter1, const std::string& chapter2,
                                  const std::string& chapter3, const std::string& page) {
    // A click carries no platform or event values, so its line ends with the page.
    calls_->push_back("click|" + std::to_string(level2) + "|" + chapter1 + "|" + chapter2 + "|" + chapter3 + "|" + page);
}

void RecordingTracker::OnApplicationDidBecomeActive() { calls_->push_back("active"); }

}  // namespace ovf::test
