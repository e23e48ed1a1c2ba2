/*
 * Sends each analytics entry to the first receiver that is set: the function given to Install,
 * then the one given to Connect, then the debug log. Events and screens are decided separately, so
 * installing an event sink alone leaves screen entries with the connected destination.
 */
#include "app/ui/UiAnalytics.h"

#include "engine/io/Log.h"

namespace ovf {

namespace {
UiAnalytics::EventSink& eventSink() {
    // Being local to the function, the sink is created on first use and can be set or read during
    // the start-up of other static objects.
    static UiAnalytics::EventSink sink;
    return sink;
}
UiAnalytics::ScreenSink& screenSink() {
    static UiAnalytics::ScreenSink sink;
    return sink;
}
struct Destination {
    UiAnalytics::EventSink events;
    UiAnalytics::ScreenSink screens;
};
Destination& connected() {
    static Destination destination;
    return destination;
}
}  // namespace

void UiAnalytics::LogEvent(const std::string& category, const std::string& action, const std::string& label, int value) {
    if (eventSink())
        eventSink()(category, action, label, value);
    else if (connected().events)
        connected().events(category, action, label, value);
    else
        engine::log::Debug("Analytics event {} {} {} {}", category, action, label, value);
}

void UiAnalytics::LogScreen(const std::string& screenName) {
    if (screenSink())
        screenSink()(screenName);
    else if (connected().screens)
        connected().screens(screenName);
    else
        engine::log::Debug("Analytics screen {}", screenName);
}

void UiAnalytics::Install(EventSink events, ScreenSink screens) {
    eventSink() = std::move(events);
    screenSink() = std::move(screens);
}

void UiAnalytics::Connect(EventSink events, ScreenSink screens) {
    connected() = {std::move(events), std::move(screens)};
}

}  // namespace ovf
