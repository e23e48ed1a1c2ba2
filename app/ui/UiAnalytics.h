#pragma once

#include <functional>
#include <string>

namespace ovf {

// Where the view framework's button clicks and screen views go. The analytics manager installs its
// own functions when it lands; until then each entry goes to the debug log.
class UiAnalytics {
  public:
    using EventSink = std::function<void(const std::string& category, const std::string& action,
                                         const std::string& label, int value)>;
    using ScreenSink = std::function<void(const std::string& screenName)>;

    static void LogEvent(const std::string& category, const std::string& action, const std::string& label, int value);
    static void LogScreen(const std::string& screenName);
    // The usual button entry: category "UI", action "ButtonClicked", value 1.
    static void LogButtonClicked(const std::string& label) { LogEvent("UI", "ButtonClicked", label, 1); }

    static void Install(EventSink events, ScreenSink screens);
};

}  // namespace ovf
