#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/launch/AppRuntime.h"
#include "server/ContentServer.h"
#include "tests/server/TestSupport.h"

namespace ovf::test {

// The real app, headless on the manual clock, against the content service started in the test
// process: the start-up scene is loaded (so the start-up order runs), every address points at the
// service, the settings store lives in a folder of the test's own and the network reads as online.
class AppTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the service (with the options a test changed) and the app.
    void StartApp();
    server::ContentServerOptions serverOptions;
    // The phone's screen (an upright 414 x 736 unless a test changes it before StartApp).
    AppRuntime::Options appOptions;

    // Steps frames of 1/60 s until the condition holds, waiting on the HTTP client's sockets between
    // frames; the bound keeps a broken test from hanging.
    bool RunFramesUntil(const std::function<bool()>& condition, int maxFrames = 1500);
    // Steps exactly this much app time in frames of 1/60 s.
    void RunSeconds(double seconds);

    std::string CurrentViewName() const;
    // Shown and done animating: the current view is active and the canvas takes input again.
    bool ViewIsShown(const std::string& name) const;
    // The texts of the topmost popup's header, message and buttons, "" when no popup is open.
    std::string PopupHeader() const;
    std::string PopupMessage() const;
    std::string PopupButtonText(const char* button) const;
    bool PopupFullyOpen() const;
    // No popup open and none still closing: the current views canvas takes input again.
    bool PopupsFullyClosed() const;
    // Presses and releases the device back key.
    void PressBack();
    // Taps an element by path through the input system, as a finger would.
    void Tap(const std::string& path);
    // Scrolls the vertical scroll view above the element (at once, without momentum) so that the
    // element's top meets the view's top, as far as the content allows, and lays the frame out.
    void ScrollIntoView(const std::string& path);
    // Writes a screenshot when OVF_TEST_SCREENSHOTS names a folder (for looking at, not for checking).
    void Screenshot(const std::string& name);

    server::testing::TempDir dataDir;
    server::ContentServer server;
    std::unique_ptr<AppRuntime> app;
    int quitRequests = 0;
};

}  // namespace ovf::test
