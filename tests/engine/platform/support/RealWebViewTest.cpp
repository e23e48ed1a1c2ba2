/*
 * Drives a real web view from a test by pumping the toolkit's main loop until an expected event
 * has been recorded. SetUp secures a display and a running content service, and Make creates the
 * view and connects its callbacks to the fixture's lists and counter. LoadAndWait and Run start
 * something on the view and then pump until its callback has fired, so Make has to come before
 * either.
 */
#include "tests/engine/platform/support/RealWebViewTest.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>

#include "engine/platform/Platform.h"
#include "tests/engine/platform/support/PrivateDisplay.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace ovf::test {

bool RefusedByBrowsers(int port) {
    static const int refused[] = {1,    7,    9,    11,   13,   15,   17,   19,   20,   21,   22,   23,   25,   37,
                                  42,   43,   53,   69,   77,   79,   87,   95,   101,  102,  103,  104,  109,  110,
                                  111,  113,  115,  117,  119,  123,  135,  137,  139,  143,  161,  179,  389,  427,
                                  465,  512,  513,  514,  515,  526,  530,  531,  532,  540,  548,  554,  556,  563,
                                  587,  601,  636,  989,  990,  993,  995,  1719, 1720, 1723, 2049, 3659, 4045, 4190,
                                  5060, 5061, 6000, 6566, 6665, 6666, 6667, 6668, 6669, 6679, 6697, 10080};
    for (int p : refused)
        if (p == port) return true;
    return false;
}

std::string WhyNoRealWebView() {
#if defined(__SANITIZE_ADDRESS__)
    // LeakSanitizer's check at exit cannot stop WebKit's threads (it ends the process with a fatal
    // error), so a process that runs the real view does its leak check now, before any of them
    // exists, and none at exit; the view itself runs under AddressSanitizer all the same.
    static const bool checked = [] {
        __lsan_do_leak_check();
        return true;
    }();
    (void)checked;
#endif
    std::string whyNot;
    if (PrivateDisplay::Ensure(whyNot).empty()) return "no display for the web view: " + whyNot;
    return {};
}

void RealWebViewTest::SetUp() {
    const std::string whyNot = WhyNoRealWebView();
    // The skip returns from SetUp before the service is started. GoogleTest then leaves out the
    // test body but still runs TearDown, which therefore has to cope with no view.
    if (!whyNot.empty()) GTEST_SKIP() << whyNot;
    server::ContentServerOptions options;
    options.dataDir = dataDir.path();
    options.contentDir = std::filesystem::path(OVF_SOURCE_DIR) / "content";
    std::string error;
    // The service is started again until it has a port the web engine accepts.
    for (int attempt = 0; attempt < 5; ++attempt) {
        ASSERT_TRUE(service.Start(options, &error)) << error;
        if (!RefusedByBrowsers(service.Port())) break;
        service.Stop();
    }
    // Addresses meant for the external browser are recorded instead of opened; returning true
    // reports them as handled. The function captures this fixture, so TearDown has to replace it.
    engine::Platform::SetUrlOpener([this](const std::string& address) {
        external.push_back(address);
        return true;
    });
}

void RealWebViewTest::TearDown() {
    // The view goes first, while the service and the lists its callbacks write to still exist.
    // Pumping then lets the toolkit work off what is pending, with the recording opener still in
    // place for a late link.
    view.reset();
    Pump(0.2);
    engine::Platform::SetUrlOpener({});
    service.Stop();
}

void RealWebViewTest::Make() {
    std::string whyNot;
    view = engine::DesktopWebView::Create(whyNot);
    ASSERT_TRUE(view) << whyNot;
    view->OnPageFinished = [this](int status, const std::string& address) { finished.push_back({status, address}); };
    view->OnMessageReceived = [this](const engine::WebViewMessage& message) { messages.push_back(message.path); };
    view->OnShouldClose = [this] {
        ++closeRequests;
        return true;
    };
}

// The steady clock keeps the limit unaffected by changes to the system time. The condition is
// tested after each pump and once more past the deadline, so a change during the last sleep still
// counts.
bool RealWebViewTest::PumpUntil(const std::function<bool()>& condition, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        engine::DesktopWebView::Pump();
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return condition();
}

void RealWebViewTest::Pump(double seconds) {
    // A condition that is never true makes the loop run for the whole time.
    PumpUntil([] { return false; }, seconds);
}

int RealWebViewTest::LoadAndWait(const std::string& address) {
    // Counted before the load starts, so only a page finishing from here on ends the wait: with
    // two entries already recorded, it waits for a third.
    const std::size_t before = finished.size();
    view->Load(address);
    if (!PumpUntil([&] { return finished.size() > before; })) return -1;
    return finished.back().first;
}

std::pair<std::string, std::string> RealWebViewTest::Run(const std::string& script, bool add) {
    // The optional tells "no answer yet" apart from an answer whose strings are empty.
    std::optional<std::pair<std::string, std::string>> answer;
    auto done = [&answer](const std::string& code, const std::string& value) { answer.emplace(code, value); };
    if (add)
        view->AddJavaScript(script, done);
    else
        view->EvaluateJavaScript(script, done);
    // EXPECT is used because a fatal ASSERT cannot be used in a function that returns a value.
    // After a timeout the test goes on with the code "timeout", which is not the "0" of a success.
    EXPECT_TRUE(PumpUntil([&] { return answer.has_value(); })) << script;
    return answer.value_or(std::pair<std::string, std::string>{"timeout", ""});
}

}  // namespace ovf::test
