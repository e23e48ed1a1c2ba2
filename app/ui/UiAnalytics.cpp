#include "app/ui/UiAnalytics.h"

#include "engine/io/Log.h"

namespace ovf {

namespace {
UiAnalytics::EventSink& eventSink() {
    static UiAnalytics::EventSink sink;
    return sink;
}
UiAnalytics::ScreenSink& screenSink() {
    static UiAnalytics::ScreenSink sink;
    return sink;
}
}  // namespace

void UiAnalytics::LogEvent(const std::string& category, const std::string& action, const std::string& label, int value) {
    if (eventSink())
        eventSink()(category, action, label, value);
    else
        engine::log::Debug("Analytics event {} {} {} {}", category, action, label, value);
}

void UiAnalytics::LogScreen(const std::string& screenName) {
    if (screenSink())
        screenSink()(screenName);
    else
        engine::log::Debug("Analytics screen {}", screenName);
}

void UiAnalytics::Install(EventSink events, ScreenSink screens) {
    eventSink() = std::move(events);
    screenSink() = std::move(screens);
}

}  // namespace ovf
