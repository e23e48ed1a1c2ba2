/*
 * Shows shares in a popup sheet, which is filled before it is opened; text and file shares take
 * the same path through ShareFile.
 */
#include "app/device/DesktopShare.h"

#include "app/device/ShareSheetPopup.h"
#include "app/ui/PopupsManager.h"
#include "engine/io/Log.h"

namespace ovf {

// The receiver is not kept, because this class sends no result message.
DesktopShare::DesktopShare(std::string) {}

void DesktopShare::ShareText(const std::string& chooserTitle, const std::string& text) {
    // Empty path and type mean that there is no file to share.
    ShareFile(chooserTitle, text, "", "");
}

void DesktopShare::ShareFile(const std::string& chooserTitle, const std::string& text, const std::string& filePath,
                             const std::string& type) {
    auto* sheet = PopupsManager::Exists()
                      ? PopupsManager::Instance()->GetPopupInstance<ShareSheetPopup>(ShareSheetPopup::RESOURCE_PATH)
                      : nullptr;
    if (!sheet) {
        engine::log::Warn("No share sheet can be shown; the share of \"{}\" is dropped", chooserTitle);
        return;
    }
    sheet->SetShareContent(chooserTitle, text, filePath, type);
    sheet->Open(true);
}

}  // namespace ovf
