#pragma once

#include <functional>
#include <string>

namespace ovf {

// Where the view framework's button clicks and screen views go: the analytics manager connects itself
// at start-up (app/device); before that each entry goes to the debug log.
class UiAnalytics {
  public:
    using EventSink = std::function<void(const std::string& category, const std::string& action,
                                         const std::string& label, int value)>;
    using ScreenSink = std::function<void(const std::string& screenName)>;

    static void LogEvent(const std::string& category, const std::string& action, const std::string& label, int value);
    static void LogScreen(const std::string& screenName);
    // The usual button entry: category "UI", action "ButtonClicked", value 1.
    static void LogButtonClicked(const std::string& label) { LogEvent("UI", "ButtonClicked", label, 1); }

    // Functions that take the entries in place of the app's destination (tests); empty ones give the
    // entries back to it.
    static void Install(EventSink events, ScreenSink screens);
    // The app's destination: the analytics manager connects itself at start-up.
    static void Connect(EventSink events, ScreenSink screens);
};

}  // namespace ovf
