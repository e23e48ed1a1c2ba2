/*
 * Shows a text with an optional file and carries out the chosen way of sharing it. SetShareContent
 * stores the full content for the button handlers and puts only a shortened preview on screen.
 * Each handler logs its button, does its work and closes the popup, also when mailing or saving
 * fails, which is only written to the log.
 */
#include "app/device/ShareSheetPopup.h"

#include "engine/io/Log.h"
#include "engine/platform/share/ShareTargets.h"

namespace ovf {

namespace {

// Cuts at most `bytes` bytes without splitting a UTF-8 character.
std::string CutUtf8(const std::string& text, std::size_t bytes) {
    if (text.size() <= bytes) return text;
    // Steps back while the first byte to be dropped is a continuation byte (10xxxxxx). Cutting
    // "abc€" at 4 bytes lands inside the three-byte sign, so end moves to 3 and "abc" remains. The
    // early return above keeps text[end] within the string.
    std::size_t end = bytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

}  // namespace

void ShareSheetPopup::InitChildReferences_() {
    DialogPopup::InitChildReferences_();
    saveButton_ = element().Find("ButtonsPanel/SaveButton");
}

void ShareSheetPopup::SetShareContent(const std::string& chooserTitle, const std::string& text,
                                      const std::string& filePath, const std::string& type) {
    text_ = text;
    filePath_ = filePath;
    type_ = type;
    const std::string preview = CutUtf8(text, PREVIEW_BYTES_);
    // The ellipsis is added after the cut, so a shortened preview can be longer than
    // PREVIEW_BYTES_ by that one character.
    SetDialogPopupContent_(chooserTitle, preview.size() < text.size() ? preview + "…" : preview);
    // Set both ways on each call. InitChildReferences_ has to run first, or the button is still
    // null and is left as it was.
    if (saveButton_) saveButton_->SetActive(!filePath.empty());
}

std::string ShareSheetPopup::MailSubject(const std::string& text) {
    // Without a newline find gives npos, and substr then takes the whole text.
    std::string line = text.substr(0, text.find('\n'));
    // Handles Windows line ends: "Appeltaart\r\nmet kaneel" gives "Appeltaart".
    if (!line.empty() && line.back() == '\r') line.pop_back();
    line = CutUtf8(line, 78);
    // An empty text, or one that starts with a line break, ends up with the fixed fallback.
    return line.empty() ? "Ovenfeest" : line;
}

void ShareSheetPopup::HandleCopyButtonClicked() {
    LogPopupButton_("CopyButton");
    engine::ShareTargets::CopyText(text_);
    Close();
}

void ShareSheetPopup::HandleMailButtonClicked() {
    LogPopupButton_("MailButton");
    if (!engine::ShareTargets::ComposeMail(MailSubject(text_), text_, filePath_))
        engine::log::Warn("The mail program (xdg-email) could not be started");
    Close();
}

void ShareSheetPopup::HandleSaveButtonClicked() {
    LogPopupButton_("SaveButton");
    std::string error;
    if (auto saved = engine::ShareTargets::SaveToUserFolder(filePath_, type_, &error))
        engine::log::Info("Shared file saved as {}", *saved);
    else
        engine::log::Warn("The shared file could not be saved: {}", error);
    Close();
}

void ShareSheetPopup::HandleCancelButtonClicked() {
    LogPopupButton_("CancelButton");
    Close();
}

// Going back counts as cancelling, including the log entry for the cancel button.
void ShareSheetPopup::GoBack() { HandleCancelButtonClicked(); }

}  // namespace ovf
