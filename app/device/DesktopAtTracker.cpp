/*
 * Turns tracker calls into lists of named text values and hands them to an engine backend. Init
 * checks the site id, creates the backend and stores the id as text; TrackView and TrackClick add
 * that id to each hit. The existence of the backend is what marks the tracker as bound, so the
 * tracking methods test it before sending.
 */
#include "app/device/DesktopAtTracker.h"

#include "app/core/Settings.h"
#include "app/device/BridgeError.h"
#include "engine/io/Log.h"
#include "engine/platform/tracker/AudienceTracker.h"

namespace ovf {

DesktopAtTracker::DesktopAtTracker() = default;
// Defined here, where AudienceTracker is a complete type; the header only declares it, and the
// unique_ptr cannot delete an incomplete type.
DesktopAtTracker::~DesktopAtTracker() = default;

void DesktopAtTracker::Init(int siteId) {
    // The check comes before any member changes, so a refused id such as 99999 leaves the earlier
    // state as it was, while 100000 and 999999 are both accepted.
    if (siteId < 100000 || siteId > 999999)
        throw BridgeError("the tracker's site id must have six digits, not " + std::to_string(siteId));
    engine::AudienceTracker::Options options;
    options.collectorUrl = Settings::TRACKER_COLLECTOR_URL();
    // An empty address is not an error: the backend is still created, so later calls pass the
    // backend test and are not logged as coming too early.
    if (options.collectorUrl.empty()) engine::log::Warn("No tracker collector is configured; hits are not sent");
    backend_ = std::make_unique<engine::AudienceTracker>(std::move(options));
    site_ = std::to_string(siteId);
}

void DesktopAtTracker::TrackView(int level2, const std::string& chapter1, const std::string& chapter2,
                                 const std::string& chapter3, const std::string& page, const std::string& platform,
                                 const std::string& broadcaster, const std::string& program,
                                 const std::string& level2type, const std::string& eventtype,
                                 const std::string& mediatype) {
    if (!backend_) {
        engine::log::Warn("Tracker view before the tracker was bound; dropped");
        return;
    }
    // All values are text, so level2 is converted, and empty strings are passed along rather than
    // left out. The keys are part of what the collector receives; renaming one changes the hit.
    backend_->Send({{"kind", "view"},
                    {"site", site_},
                    {"level2", std::to_string(level2)},
                    {"chapter1", chapter1},
                    {"chapter2", chapter2},
                    {"chapter3", chapter3},
                    {"page", page},
                    {"platform", platform},
                    {"broadcaster", broadcaster},
                    {"program", program},
                    {"level2type", level2type},
                    {"eventtype", eventtype},
                    {"mediatype", mediatype}});
}

void DesktopAtTracker::TrackClick(int level2, const std::string& chapter1, const std::string& chapter2,
                                  const std::string& chapter3, const std::string& page) {
    if (!backend_) {
        engine::log::Warn("Tracker click before the tracker was bound; dropped");
        return;
    }
    backend_->Send({{"kind", "click"},
                    {"site", site_},
                    {"level2", std::to_string(level2)},
                    {"chapter1", chapter1},
                    {"chapter2", chapter2},
                    {"chapter3", chapter3},
                    {"page", page}});
}

void DesktopAtTracker::OnApplicationDidBecomeActive() {
    // May be called before Init, when there is no backend and nothing to retry.
    if (backend_) backend_->RetryNow();
}

}  // namespace ovf
