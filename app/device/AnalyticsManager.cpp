/*
 * Routes interface events to the debug log and page views and clicks to the audience tracker. Init
 * registers the two logging functions with UiAnalytics, so events from there reach this class
 * after it has run. The tracking calls fetch the tracker anew each time and do nothing without
 * one, so they may be made before it is bound.
 */
#include "app/device/AnalyticsManager.h"

#include "app/core/Settings.h"
#include "app/core/StringExtensions.h"
#include "app/device/AtTrackerManager.h"
#include "app/ui/UiAnalytics.h"
#include "engine/io/Log.h"

namespace ovf {

namespace {

// The tracker when it is bound and analytics are on; nullptr otherwise.
IAtTracker* Tracker() {
    // Exists is asked first because Instance would create a manager on demand, or throw without a
    // scene. Switching analytics off takes effect at the next call.
    if (!Settings::ANALYTICS_ENABLED || !AtTrackerManager::Exists()) return nullptr;
    return AtTrackerManager::Instance()->handler();
}

}  // namespace

void AnalyticsManager::Init() {
    Singleton<AnalyticsManager>::Init();
    // The lambdas capture nothing and call static methods, so they do not depend on this object's
    // lifetime.
    UiAnalytics::Connect(
        [](const std::string& category, const std::string& action, const std::string& label, int value) {
            LogEvent(category, action, label, value);
        },
        [](const std::string& screenName) { LogScreen(screenName); });
}

void AnalyticsManager::LogEvent(const std::string& eventCategory, const std::string& eventAction,
                                const std::string& eventLabel, long value) {
    engine::log::Debug("Analytics event {} {} {} {}", eventCategory, eventAction, eventLabel, value);
}

void AnalyticsManager::LogScreen(const std::string& viewName) {
    // The switch is tested here because LogEvent itself does not look at it.
    if (Settings::ANALYTICS_ENABLED) LogEvent("UI", "ViewShown", viewName, 1);
}

void AnalyticsManager::TrackView(const std::string& chapter1, const std::string& chapter2,
                                 const std::string& chapter3, const std::string& page, const std::string& eventtype) {
    IAtTracker* tracker = Tracker();
    if (!tracker) return;
    // Cleaning keeps the constants' square brackets out of it: RemoveDiacritics would strip them,
    // so just the chapters and the page pass through.
    tracker->TrackView(LEVEL2, StringExtensions::RemoveDiacritics(chapter1), StringExtensions::RemoveDiacritics(chapter2),
                       StringExtensions::RemoveDiacritics(chapter3), StringExtensions::RemoveDiacritics(page), PLATFORM,
                       BROADCASTER, PROGRAM, LEVEL2_TYPE, eventtype, MEDIA_TYPE);
}

void AnalyticsManager::TrackClick(const std::string& chapter1, const std::string& chapter2,
                                  const std::string& chapter3, const std::string& page) {
    IAtTracker* tracker = Tracker();
    if (!tracker) return;
    tracker->TrackClick(LEVEL2, StringExtensions::RemoveDiacritics(chapter1),
                        StringExtensions::RemoveDiacritics(chapter2), StringExtensions::RemoveDiacritics(chapter3),
                        StringExtensions::RemoveDiacritics(page));
}

}  // namespace ovf
