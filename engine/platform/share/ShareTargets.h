#pragma once

#include <optional>
#include <string>

namespace engine {

// Where the desktop's share sheet can send something: the clipboard, the desktop's mail program
// (xdg-email) and the user's own folders.
class ShareTargets {
public:
    // The system clipboard when a window runs (SDL), else a clipboard of this process (headless).
    static void CopyText(const std::string& text);
    static std::string ClipboardText();

    // Opens a new message in the desktop's mail program: `xdg-email --utf8 --subject S --body B
    // [--attach FILE]`, started without a shell. False when xdg-email could not be started.
    static bool ComposeMail(const std::string& subject, const std::string& body, const std::string& attachment);

    // Copies the file into the pictures folder (a MIME type image/...) or the downloads folder
    // (anything else), creating the folder if needed, under "Ovenfeest-<name>" and, when that is
    // taken, "Ovenfeest-<name>-2", "-3", …: nothing there is ever overwritten. The new file's path, or
    // nothing with the reason.
    static std::optional<std::string> SaveToUserFolder(const std::string& file, const std::string& mimeType,
                                                       std::string* error);
};

}  // namespace engine
