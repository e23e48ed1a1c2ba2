#pragma once

#include <memory>
#include <string>

#include "app/backend/records/Records.h"

namespace ovf {

// What the home feed and the recipe card hand on to parts of the app that are built elsewhere: the
// in-app web page, the web video and the share sheet. Each part installs its implementation with
// ScreenPartners::Install as it lands; until then this base stands in: pages and web videos go to
// their managers, text goes to the device bridge's share sheet.
class ScreenPartners {
  public:
    virtual ~ScreenPartners() = default;

    // WebPageManager.ShowWebPage (pageURL).
    virtual void ShowWebPage(const std::string& pageURL);
    // WebPageManager.CleanupWebPage.
    virtual void CleanupWebPage();
    // WebVideoManager.StopAndCleanupVideo.
    virtual void StopAndCleanupWebVideo();
    // The share handler's ShareText (chooserTitle, text): the device bridge's share sheet.
    virtual void ShareText(const std::string& chooserTitle, const std::string& text);
    // The share handler's ShareFile (chooserTitle, text, filePath, type).
    virtual void ShareFile(const std::string& chooserTitle, const std::string& text, const std::string& filePath,
                           const std::string& type);

    static ScreenPartners& Current();
    // Empty puts the stand-in back.
    static void Install(std::shared_ptr<ScreenPartners> partners);
};

}  // namespace ovf
