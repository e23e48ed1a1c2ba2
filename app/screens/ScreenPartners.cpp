/*
 * Routes web page, web video and sharing calls through one replaceable object. Callers reach it
 * with Current, and Install swaps it for the whole app. The base versions pass calls to the
 * managers, and sharing falls back to a log line when there is no handler.
 */
#include "app/screens/ScreenPartners.h"

#include "app/device/ShareManager.h"
#include "app/video/WebPageManager.h"
#include "app/video/WebVideoManager.h"
#include "engine/io/Log.h"

namespace ovf {

namespace {
std::shared_ptr<ScreenPartners>& installed() {
    // The base object is created on first use, so Current has something to return even before an
    // Install.
    static std::shared_ptr<ScreenPartners> partners = std::make_shared<ScreenPartners>();
    return partners;
}
}  // namespace

void ScreenPartners::ShowWebPage(const std::string& pageURL) { WebPageManager::Instance()->ShowWebPage(pageURL); }

void ScreenPartners::CleanupWebPage() {
    // Clean-up without a manager does nothing.
    if (WebPageManager::Exists()) WebPageManager::Instance()->CleanupWebPage();
}

void ScreenPartners::StopAndCleanupWebVideo() {
    if (WebVideoManager::Exists()) WebVideoManager::Instance()->StopAndCleanupVideo();
}

void ScreenPartners::ShareText(const std::string& chooserTitle, const std::string& text) {
    if (ShareManager::Exists())
        if (IShare* share = ShareManager::Instance()->handler()) {
            share->ShareText(chooserTitle, text);
            return;
        }
    engine::log::Info("Sharing asked for ({}) without a share sheet: {}", chooserTitle, text);
}

void ScreenPartners::ShareFile(const std::string& chooserTitle, const std::string& text, const std::string& filePath,
                               const std::string& type) {
    if (ShareManager::Exists())
        if (IShare* share = ShareManager::Instance()->handler()) {
            share->ShareFile(chooserTitle, text, filePath, type);
            return;
        }
    engine::log::Info("Sharing {} asked for ({}) without a share sheet: {}", filePath, chooserTitle, text);
}

ScreenPartners& ScreenPartners::Current() { return *installed(); }

void ScreenPartners::Install(std::shared_ptr<ScreenPartners> partners) {
    // A null pointer becomes a new base object, so Current never dereferences null. A reference
    // taken from Current should not be kept across this call, as the replaced object may be
    // destroyed.
    installed() = partners ? std::move(partners) : std::make_shared<ScreenPartners>();
}

}  // namespace ovf
