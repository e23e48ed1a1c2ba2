#pragma once

#include <string>

#include "app/core/Singleton.h"

namespace ovf {

// The one entry point of the app's analytics: the generic UI event log (LogEvent, LogScreen) and the
// audience tracker's page views and clicks (TrackView, TrackClick, through AtTrackerManager). Init
// connects the view framework's UiAnalytics to it, so every button and screen view of the views,
// popups and bars arrives here. Nothing is sent while Settings::ANALYTICS_ENABLED is off.
class AnalyticsManager : public Singleton<AnalyticsManager> {
  public:
    // Every value the tracker gets besides the chapters, the page and the event type.
    static constexpr int LEVEL2 = 43;
    static constexpr const char* PLATFORM = "[app]";
    static constexpr const char* BROADCASTER = "[qam]";
    static constexpr const char* PROGRAM = "[ovenfeest]";
    static constexpr const char* LEVEL2_TYPE = "[standalone]";
    static constexpr const char* MEDIA_TYPE = "[general]";
    // The event types: the home feed, and every other page.
    static constexpr const char* EVENT_TYPE_HOME = "[home]";
    static constexpr const char* EVENT_TYPE_INDEX = "[index]";

    void Init() override;

    // The generic event log. No event destination is connected: the call has no effect beyond a
    // debug line.
    static void LogEvent(const std::string& eventCategory, const std::string& eventAction,
                         const std::string& eventLabel, long value);
    // "UI" / "ViewShown" / viewName when analytics are on.
    static void LogScreen(const std::string& viewName);
    // The chapters and the page are cleaned (StringExtensions::RemoveDiacritics); the event type goes
    // as given.
    static void TrackView(const std::string& chapter1, const std::string& chapter2, const std::string& chapter3,
                          const std::string& page, const std::string& eventtype);
    static void TrackClick(const std::string& chapter1, const std::string& chapter2, const std::string& chapter3,
                           const std::string& page);
};

}  // namespace ovf
