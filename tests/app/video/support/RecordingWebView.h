#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/webview/WebView.h"

namespace ovf::test {

// A web view that only records what it is asked and lets the test play the page's part: finish a
// page, answer scripts, send messages, ask to close. What it recorded outlives it (`record`), and so
// do the script answers it was given, so that a test can deliver one after the view is gone.
class RecordingWebView : public engine::WebView {
  public:
    struct Script {
        bool added = false;  // AddJavaScript rather than EvaluateJavaScript
        std::string source;
        ScriptResult done;
    };
    struct Record {
        RecordingWebView* view = nullptr;  // null once destroyed
        std::vector<std::string> loaded;
        std::vector<Script> scripts;       // every script asked for, answered or not
        std::size_t answered = 0;          // scripts answered so far, in order
        bool backButtonEnabled = false;
        std::optional<bool> interactionsEnabled;
        bool toolbarShown = false;
        std::string toolbarDoneButtonText;
        bool openLinksInExternalBrowser = false;
        bool canGoBack = false;
        int goBacks = 0;
        int shows = 0;
        double showDuration = 0;
        bool shown = false;
        engine::WebViewFrameSource frame;
        std::function<void()> onShow;  // a test's look at the app as the view appears
    };

    RecordingWebView() : record(std::make_shared<Record>()) { record->view = this; }
    ~RecordingWebView() override { record->view = nullptr; }

    void SetBackButtonEnabled(bool enabled) override { record->backButtonEnabled = enabled; }
    void SetInteractionsEnabled(bool enabled) override { record->interactionsEnabled = enabled; }
    void SetImmersiveModeEnabled(bool) override {}
    void SetShowToolbar(bool show) override { record->toolbarShown = show; }
    void SetToolbarDoneButtonText(const std::string& text) override { record->toolbarDoneButtonText = text; }
    void SetOpenLinksInExternalBrowser(bool external) override { record->openLinksInExternalBrowser = external; }
    void Load(const std::string& address) override { record->loaded.push_back(address); }
    void AddJavaScript(const std::string& source, ScriptResult done) override {
        record->scripts.push_back({true, source, std::move(done)});
    }
    void EvaluateJavaScript(const std::string& source, ScriptResult done) override {
        record->scripts.push_back({false, source, std::move(done)});
    }
    bool CanGoBack() const override { return record->canGoBack; }
    void GoBack() override {
        ++record->goBacks;
        record->canGoBack = false;
    }
    void SetFrame(engine::WebViewFrameSource frame) override { record->frame = std::move(frame); }
    void Show(double duration) override {
        ++record->shows;
        record->showDuration = duration;
        record->shown = true;
        if (record->onShow) record->onShow();
    }
    void Hide() override { record->shown = false; }

    // The page's side. Each handler is copied first, as the platform's view does: it may destroy us.
    void FinishPage(int status, const std::string& address) {
        auto handler = OnPageFinished;
        if (handler) handler(status, address);
    }
    void SendMessage(const std::string& path) {
        auto handler = OnMessageReceived;
        if (handler) handler(engine::WebViewMessage{std::string(engine::WebViews::MESSAGE_SCHEME) + ":" + path, path});
    }
    bool AskToClose() {
        auto handler = OnShouldClose;
        return handler ? handler() : false;
    }

    std::shared_ptr<Record> record;
};

// Answers the scripts of a record in order, including those asked for while answering, with `code`
// for the answer at `failingIndex` (if any) and "0" for the others.
inline void AnswerScripts(RecordingWebView::Record& record, std::optional<std::size_t> failingIndex = std::nullopt,
                          const std::string& code = "699") {
    while (record.answered < record.scripts.size()) {
        const std::size_t index = record.answered++;
        auto done = record.scripts[index].done;
        if (done) done(failingIndex == index ? code : engine::WebView::SCRIPT_SUCCESS, "");
    }
}

}  // namespace ovf::test
