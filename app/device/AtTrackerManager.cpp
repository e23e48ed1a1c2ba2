/*
 * Creates the platform tracker, starts it with the configured site id and tells it when the app
 * regains focus.
 */
#include "app/device/AtTrackerManager.h"

#include <charconv>

#include "app/core/Settings.h"
#include "app/device/BridgeError.h"
#include "app/device/DeviceBridge.h"

namespace ovf {

namespace {

int ParseSiteId(const std::string& text) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end test rejects trailing characters, as in "12345a", which has the right length.
    if (ec != std::errc() || end != text.data() + text.size() || text.size() != 6)
        throw BridgeError("the tracker's site id must be six digits, not \"" + text + "\"");
    return value;
}

}  // namespace

void AtTrackerManager::Init() {
    Singleton<AtTrackerManager>::Init();
    handler_ = DeviceBridge::NewAtTracker(element().path());
    handler_->Init(ParseSiteId(Settings::TRACKER_SITE_ID()));
    // Set last, so focus events are ignored if creating the tracker or parsing the id throws.
    isInitialized_ = true;
}

void AtTrackerManager::OnApplicationFocus(bool focused) {
    if (focused && isInitialized_) handler_->OnApplicationDidBecomeActive();
}

}  // namespace ovf
