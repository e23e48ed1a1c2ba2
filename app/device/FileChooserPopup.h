#pragma once

#include <memory>
#include <mutex>
#include <thread>
#include <string>
#include <vector>

#include "app/ui/Popup.h"
#include "engine/loop/Loop.h"
#include "engine/platform/gallery/FileChooser.h"
#include "engine/scene/Handle.h"

namespace engine {
class InputField;
}

namespace ovf {

// The app's own file chooser, for a desktop without a portal or zenity (and for headless runs): the
// request's title as the header, the photos (or videos) of the pictures folder as a list to tap, a
// field for typing any path, and cancel. The answer goes to the chooser that opened it.
class FileChooserPopup : public DialogPopup {
  public:
    static constexpr const char* RESOURCE_PATH = "UI/Popups/FileChooserPopup";
    static constexpr const char* ITEM_RESOURCE_PATH = "UI/Popups/FileChooserItem";
    // The longest list shown; a typed path reaches every other file.
    static constexpr std::size_t MAX_LISTED_FILES_ = 60;

    void InitChildReferences_() override;
    void GoBack() override;

    void SetChooserContent(const engine::ChooserRequest& request, engine::ChooserAnswer answer);
    // Closes the popup without answering (the answer came another way).
    void Dismiss();

    void HandleChooseButtonClicked();
    void HandleCancelButtonClicked();

    // The files of the folder that the chooser lists for the kind, by name.
    static std::vector<std::string> ListFiles(const std::string& folder, engine::ChooserKind kind);

  private:
    void Answer(engine::ChooserOutcome outcome, const std::string& path);

    engine::ChooserAnswer answer_;
    engine::Handle<engine::InputField> pathField_;
    engine::Element* listContent_ = nullptr;
};

// The chooser runner that opens FileChooserPopup on the main thread (a request made on another thread
// waits for the next frame).
class InAppFileChooser : public engine::ChooserRunner, public std::enable_shared_from_this<InAppFileChooser> {
  public:
    // Made on the main thread, while the frame loop runs.
    InAppFileChooser();
    ~InAppFileChooser() override;

    std::string name() const override { return "in-app"; }
    void Open(const engine::ChooserRequest& request, engine::ChooserAnswer answer) override;
    void Dismiss() override;

  private:
    void OpenNow(const engine::ChooserRequest& request, engine::ChooserAnswer answer);
    void OpenWaiting();

    std::thread::id mainThread_;
    std::mutex mutex_;
    std::vector<std::pair<engine::ChooserRequest, engine::ChooserAnswer>> waiting_;
    engine::Handle<FileChooserPopup> popup_;
    // The hook holds the token; once it has expired the loop that held the hook is gone.
    std::weak_ptr<void> loopToken_;
    engine::Loop* loop_ = nullptr;
    engine::PhaseHookId hook_;
};

}  // namespace ovf
