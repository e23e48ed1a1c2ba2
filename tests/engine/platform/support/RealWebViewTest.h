#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/webview/DesktopWebView.h"
#include "server/ContentServer.h"
#include "tests/server/TestSupport.h"

namespace ovf::test {

// Ports the web engine refuses to connect to (it fails such loads without a word).
bool RefusedByBrowsers(int port);

// Why the real web view cannot run in this test process (no display), or empty when it can: then
// DISPLAY names a display, the environment's or an Xvfb of the process's own. Under
// AddressSanitizer the process's leak check is done here, before the web view's threads exist.
std::string WhyNoRealWebView();

// The desktop's web view on WebKitGTK, for real, on a display of the test's own (Xvfb when the
// environment has none, skipped when there is no display at all), with the content service on a
// port the web engine accepts. Pages run in real time, so each wait is a bounded loop over the
// toolkit's main context.
class RealWebViewTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // A new view with its events recorded; a failure to make one fails the test.
    void Make();
    bool PumpUntil(const std::function<bool()>& condition, double seconds = 30);
    void Pump(double seconds);
    // Loads the address and waits for its page to finish; the status it finished with (-1: never).
    int LoadAndWait(const std::string& address);
    // Runs a script (adds it as functions with `add`) and waits for the result code and the value.
    std::pair<std::string, std::string> Run(const std::string& script, bool add = false);
    std::string Value(const std::string& expression) { return Run(expression).second; }

    server::testing::TempDir dataDir;
    server::ContentServer service;
    std::unique_ptr<engine::DesktopWebView> view;
    std::vector<std::pair<int, std::string>> finished;
    std::vector<std::string> messages;
    std::vector<std::string> external;
    int closeRequests = 0;
};

}  // namespace ovf::test
