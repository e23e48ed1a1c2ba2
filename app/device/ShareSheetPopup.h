#pragma once

#include <string>

#include "app/ui/Popup.h"

namespace ovf {

// The desktop's share sheet: the chooser title as its header, the text under it, and the ways to share
// that this machine offers (engine/platform/share): copy the text, send it by e-mail (with the file
// attached), save the file into the user's pictures or downloads folder (only when there is a file),
// or cancel. Every way closes the sheet.
class ShareSheetPopup : public DialogPopup {
  public:
    static constexpr const char* RESOURCE_PATH = "UI/Popups/ShareSheetPopup";
    // The longest part of the text shown on the sheet; the whole text is what is shared.
    static constexpr std::size_t PREVIEW_BYTES_ = 280;

    void InitChildReferences_() override;
    void GoBack() override;

    void SetShareContent(const std::string& chooserTitle, const std::string& text, const std::string& filePath,
                         const std::string& type);

    void HandleCopyButtonClicked();
    void HandleMailButtonClicked();
    void HandleSaveButtonClicked();
    void HandleCancelButtonClicked();

    // The e-mail's subject: the text's first line, at most 78 bytes (whole characters), or "Ovenfeest".
    static std::string MailSubject(const std::string& text);

  private:
    std::string text_;
    std::string filePath_;
    std::string type_;
    engine::Element* saveButton_ = nullptr;
};

}  // namespace ovf
