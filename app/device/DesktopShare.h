#pragma once

#include <string>

#include "app/device/IShare.h"

namespace ovf {

// Sharing on the desktop: the app's own share sheet (ShareSheetPopup) on the current canvas. Without
// the view framework (no popups manager yet) a share is logged and dropped.
class DesktopShare : public IShare {
  public:
    explicit DesktopShare(std::string receiver);

    void ShareText(const std::string& chooserTitle, const std::string& text) override;
    void ShareFile(const std::string& chooserTitle, const std::string& text, const std::string& filePath,
                   const std::string& type) override;
};

}  // namespace ovf
