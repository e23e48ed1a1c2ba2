/*
 * Shows a popup that lists media files and passes one choice back, together with the runner that
 * opens it. Requests made on the runner's own thread open at once; those from other threads queue
 * under a mutex until the loop's next Input phase. The answer callback moves from the runner into
 * the popup, which takes it out before calling it, so a request is answered at most once, and not
 * at all after Dismiss.
 */
#include "app/device/FileChooserPopup.h"

#include <algorithm>
#include <filesystem>

#include "app/core/ResourcesManager.h"
#include "app/ui/PopupsManager.h"
#include "engine/io/Log.h"
#include "engine/platform/UserFolders.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/InputField.h"

namespace ovf {

namespace {

// The comparison is in lower case, so "A.JPG" counts as a picture. A name without an extension
// gives an empty string and matches neither list, and a kind other than Image is treated as video.
bool HasExtension(const std::filesystem::path& file, engine::ChooserKind kind) {
    std::string extension = file.extension().string();
    // std::tolower is undefined for negative values other than EOF, so taking an unsigned char
    // keeps bytes above 127 in range.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (kind == engine::ChooserKind::Image) return extension == ".jpg" || extension == ".jpeg" || extension == ".png";
    return extension == ".mp4" || extension == ".mov" || extension == ".mkv" || extension == ".webm";
}

}  // namespace

std::vector<std::string> FileChooserPopup::ListFiles(const std::string& folder, engine::ChooserKind kind) {
    std::vector<std::string> files;
    std::error_code ec;
    // With an error code the iterator does not throw: a missing or unreadable folder gives an
    // empty list.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec) && HasExtension(it->path(), kind)) files.push_back(it->path().string());
    }
    // Directory order is unspecified, so sorting must come before the cut. Of 75 matching files,
    // the first 60 by path remain, the same ones each time.
    std::sort(files.begin(), files.end());
    if (files.size() > MAX_LISTED_FILES_) files.resize(MAX_LISTED_FILES_);
    return files;
}

void FileChooserPopup::InitChildReferences_() {
    DialogPopup::InitChildReferences_();
    if (engine::Element* field = element().Find("PathPanel/PathField")) pathField_ = field->GetComponent<engine::InputField>();
    listContent_ = element().Find("ListPanel/ScrollRect/Viewport/ScrollContent");
}

void FileChooserPopup::SetChooserContent(const engine::ChooserRequest& request, engine::ChooserAnswer answer) {
    answer_ = std::move(answer);
    const std::string folder = engine::UserFolders::Pictures();
    const std::vector<std::string> files = ListFiles(folder, request.kind);
    SetDialogPopupContent_(request.title, files.empty() ? "Geen bestanden in " + folder : folder);
    // The answer and header are already set, so without a list the typed path and cancel still
    // work.
    if (!listContent_) return;
    for (const std::string& file : files) {
        engine::Element* item = ResourcesManager::Instance()->GetResourceInstance(ITEM_RESOURCE_PATH);
        if (!item) break;
        item->SetParent(listContent_);
        item->name("FileItem_" + std::filesystem::path(file).filename().string());
        if (engine::Element* label = item->Find("Text"))
            if (auto* text = label->GetComponent<engine::Text>()) text->text(std::filesystem::path(file).filename().string());
        if (auto* button = item->GetComponent<engine::Button>()) {
            // The click handler outlives this loop, so it holds its own copy of the path and a
            // handle instead of a raw pointer. A click after the popup has gone finds null and
            // does nothing.
            engine::Handle<FileChooserPopup> self(this);
            button->onClick.Add([self, file] {
                if (FileChooserPopup* popup = self.get()) {
                    LogPopupButton_("FileItem");
                    popup->Answer(engine::ChooserOutcome::Chosen, file);
                }
            });
        }
    }
}

void FileChooserPopup::HandleChooseButtonClicked() {
    LogPopupButton_("ChooseButton");
    std::string path = pathField_ ? pathField_->text() : std::string();
    std::error_code ec;
    // A path that is empty or not a regular file keeps the popup open with its header unchanged.
    // answer_ is left in place, so the user can correct the path and try again.
    if (path.empty() || !std::filesystem::is_regular_file(path, ec)) {
        SetDialogPopupContent_(headerText_ ? headerText_->text() : "", "Dat bestand bestaat niet.");
        return;
    }
    Answer(engine::ChooserOutcome::Chosen, path);
}

void FileChooserPopup::HandleCancelButtonClicked() {
    LogPopupButton_("CancelButton");
    Answer(engine::ChooserOutcome::Cancelled, "");
}

// Going back counts as cancelling, so the requester still gets an answer.
void FileChooserPopup::GoBack() { HandleCancelButtonClicked(); }

void FileChooserPopup::Answer(engine::ChooserOutcome outcome, const std::string& path) {
    // The callback is moved to a local and the popup closed before the call, so a second click
    // finds nothing to answer and a callback that opens another chooser starts after this one has
    // closed. A move need not leave answer_ empty, hence the explicit null.
    engine::ChooserAnswer answer = std::move(answer_);
    answer_ = nullptr;
    Close();
    if (answer) answer(outcome, path);
}

void FileChooserPopup::Dismiss() {
    answer_ = nullptr;
    Close();
}

InAppFileChooser::InAppFileChooser() : mainThread_(std::this_thread::get_id()) {
    loop_ = engine::Loop::current();
    if (!loop_) return;
    auto token = std::make_shared<int>(0);
    loopToken_ = token;
    // After the constructor returns, the lambda is the token's sole owner, because the member is
    // weak and the local is gone.
    hook_ = loop_->AddPhaseHook(engine::FramePhase::Input, [this, token] { OpenWaiting(); });
}

InAppFileChooser::~InAppFileChooser() {
    // The hook captured this, so it must be removed while the loop still has it. If no loop was
    // running at construction, the token was never set and counts as expired.
    if (!loopToken_.expired() && loop_) loop_->RemovePhaseHook(hook_);
}

void InAppFileChooser::Open(const engine::ChooserRequest& request, engine::ChooserAnswer answer) {
    if (std::this_thread::get_id() == mainThread_) {
        OpenNow(request, std::move(answer));
        return;
    }
    std::lock_guard lock(mutex_);
    // The request is copied because the caller's reference may not last until the next frame.
    waiting_.emplace_back(request, std::move(answer));
}

void InAppFileChooser::OpenWaiting() {
    std::vector<std::pair<engine::ChooserRequest, engine::ChooserAnswer>> waiting;
    {
        std::lock_guard lock(mutex_);
        // The swap empties the queue under the lock, and the requests then open without it.
        // Answers called from OpenNow therefore do not run with the mutex held, and requests
        // arriving meanwhile wait for the next pass.
        waiting.swap(waiting_);
    }
    for (auto& [request, answer] : waiting) OpenNow(request, std::move(answer));
}

void InAppFileChooser::OpenNow(const engine::ChooserRequest& request, engine::ChooserAnswer answer) {
    engine::Scene* scene = engine::Scene::current();
    // Both early exits report Unavailable, so the requester is not left waiting when no popup can
    // be shown.
    if (!scene || !PopupsManager::Exists()) {
        answer(engine::ChooserOutcome::Unavailable, {});
        return;
    }
    auto* popup = PopupsManager::Instance()->GetPopupInstance<FileChooserPopup>(FileChooserPopup::RESOURCE_PATH);
    if (!popup) {
        answer(engine::ChooserOutcome::Unavailable, {});
        return;
    }
    popup->SetChooserContent(request, std::move(answer));
    popup->Open(false);
    // Dismiss acts on the popup remembered here, which is the one opened last.
    popup_ = popup;
}

void InAppFileChooser::Dismiss() {
    if (FileChooserPopup* popup = popup_.get()) popup->Dismiss();
    popup_.reset();
}

}  // namespace ovf
