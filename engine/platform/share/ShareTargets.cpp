/*
 * Text, mail drafts and files leave the app here by three independent routes. Clipboard calls use
 * SDL while its video part is running and otherwise a mutex-guarded string in this process. Mail
 * is handed to a separately started program, and a saved file is read whole and written under the
 * first free name in the target folder.
 */
#include "engine/platform/share/ShareTargets.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <mutex>

#include "engine/platform/Spawn.h"
#include "engine/platform/UserFolders.h"

namespace engine {

namespace {

std::mutex& ClipboardMutex() {
    static std::mutex mutex;
    return mutex;
}
// Hold ClipboardMutex while using the returned reference.
std::string& OwnClipboard() {
    static std::string text;
    return text;
}

bool HasWindowClipboard() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

// Returns false in every case, and the error pointer may be null.
bool Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

// Writes all of `bytes` to a file that did not exist before; false when the name is taken.
bool CreateExclusive(const std::filesystem::path& target, const std::string& bytes, bool* taken) {
    // O_EXCL makes checking the name and creating the file one step, so another program cannot
    // slip a file in between.
    const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    *taken = fd < 0 && errno == EEXIST;
    if (fd < 0) return false;
    std::size_t written = 0;
    // A write may take only part of the data: after 4 of 10 bytes the next one starts at offset 4.
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n <= 0) break;
        written += static_cast<std::size_t>(n);
    }
    // close comes first in the test so that it runs even after a short write; it can also report a
    // late write error. The incomplete file is then removed.
    const bool ok = ::close(fd) == 0 && written == bytes.size();
    if (!ok) std::filesystem::remove(target);
    return ok;
}

}  // namespace

void ShareTargets::CopyText(const std::string& text) {
    if (HasWindowClipboard() && SDL_SetClipboardText(text.c_str()) == 0) return;
    std::lock_guard lock(ClipboardMutex());
    OwnClipboard() = text;
}

std::string ShareTargets::ClipboardText() {
    if (HasWindowClipboard() && SDL_HasClipboardText()) {
        char* text = SDL_GetClipboardText();
        std::string copy = text ? text : "";
        // SDL allocated this text, so SDL must free it, after the copy is made.
        SDL_free(text);
        return copy;
    }
    std::lock_guard lock(ClipboardMutex());
    return OwnClipboard();
}

bool ShareTargets::ComposeMail(const std::string& subject, const std::string& body, const std::string& attachment) {
    // Each value is an argument of its own, so quotes or spaces in the subject and body need no
    // escaping.
    std::vector<std::string> argv = {"xdg-email", "--utf8", "--subject", subject, "--body", body};
    if (!attachment.empty()) {
        argv.push_back("--attach");
        argv.push_back(attachment);
    }
    return SpawnDetached(argv);
}

std::optional<std::string> ShareTargets::SaveToUserFolder(const std::string& file, const std::string& mimeType,
                                                          std::string* error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return Fail(error, "cannot read " + file), std::nullopt;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // This tests for a prefix: "image/png" goes to the pictures, "application/pdf" to the
    // downloads.
    const std::filesystem::path folder =
        mimeType.rfind("image/", 0) == 0 ? UserFolders::Pictures() : UserFolders::Downloads();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::filesystem::path source(file);
    const std::string stem = "Ovenfeest-" + source.stem().string();
    const std::string extension = source.extension().string();
    // For cake.png the names tried are Ovenfeest-cake.png, Ovenfeest-cake-2.png and so on.
    for (int n = 1; n <= 10000; ++n) {
        const std::filesystem::path target = folder / (stem + (n == 1 ? "" : "-" + std::to_string(n)) + extension);
        bool taken = false;
        if (CreateExclusive(target, bytes, &taken)) return target.string();
        // Another number helps only against a taken name; any other failure stops the search.
        if (!taken) return Fail(error, "cannot write into " + folder.string()), std::nullopt;
    }
    Fail(error, "no free name in " + folder.string());
    return std::nullopt;
}

}  // namespace engine
