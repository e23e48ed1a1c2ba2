#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/backend/errors/ErrorGateway.h"
#include "app/backend/www/WWWPartners.h"
#include "engine/io/HttpRequest.h"
#include "engine/loop/Loop.h"
#include "server/ContentServer.h"
#include "tests/server/TestSupport.h"

namespace ovf::test {

// Stands in for the views and popups and keeps what the error manager asked of them.
class RecordingErrorGateway : public ErrorGateway {
  public:
    struct Alert {
        std::string title, message, button;
        std::function<void()> onClosed;
    };

    std::string currentView;
    bool webVideoOpen = false;
    bool webPageOpen = false;
    std::vector<Alert> alerts;
    std::vector<std::string> shownViews;
    int interactionEnabled = 0;
    int webPageCleanups = 0;
    int webVideoCleanups = 0;

    std::string currentViewName() const override { return currentView; }
    bool webVideoActiveOrLoading() const override { return webVideoOpen; }
    bool webPageActiveOrLoading() const override { return webPageOpen; }
    void CleanUpWebPage() override { ++webPageCleanups; }
    void StopAndCleanUpWebVideo() override { ++webVideoCleanups; }
    void OpenAlert(const std::string& title, const std::string& message, const std::string& button,
                   std::function<void()> onClosed) override {
        alerts.push_back({title, message, button, std::move(onClosed)});
    }
    void EnableInteraction() override { ++interactionEnabled; }
    void ShowView(const std::string& viewName, bool) override { shownViews.push_back(viewName); }
};

// Stands in for the saved recipes, polls, ratings, markers, analytics and web video.
class RecordingPartners : public WWWPartners {
  public:
    std::vector<std::string> saved;
    std::vector<std::pair<int32_t, int>> pollAnswers;
    std::vector<std::pair<int, int32_t>> ratings;
    std::vector<std::string> loggedEvents;
    std::vector<std::string> playedVideos;
    Ref<Latest> lastUpdated;
    int cleanups = 0;
    int interactionEnabled = 0;

    std::vector<std::string> savedRecipes() const override { return saved; }
    void CleanupSavedRecipes(const List<Ref<Recipe>>&) override { ++cleanups; }
    void SavePollAnswer(int32_t pollUid, int index) override { pollAnswers.emplace_back(pollUid, index); }
    void SaveLocalRating(int rating, const Ref<Recipe>& recipe) override {
        ratings.emplace_back(rating, recipe->uid);
    }
    void SetLastUpdated(const Ref<Latest>& latest) override { lastUpdated = latest; }
    void LogEvent(const std::string& category, const std::string& action, const std::string& label,
                  int value) override {
        loggedEvents.push_back(category + "/" + action + "/" + label + "/" + std::to_string(value));
    }
    void EnableInteraction() override { ++interactionEnabled; }
    void PlayVideo(const std::string& embedUrl) override { playedVideos.push_back(embedUrl); }
};

// A running content service on the real catalogue, the app's addresses pointing at it, a frame loop
// on the manual clock with Dutch as the current language, and a record of every request the digest
// requests sent. Reachability is pinned to "online".
class BackendServiceTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Steps frames of 1/60 s until the condition holds; between frames it sleeps on the HTTP
    // client's sockets only, so as not to spin. The frame bound keeps a broken test from hanging.
    bool RunFramesUntil(const std::function<bool()>& condition, int maxFrames = 1500);
    // Steps a few frames so that anything that was going to arrive has had its chance.
    void RunFrames(int frames);

    // The server's faults; the content API's path prefix is kApi.
    void AddFault(server::FaultKind kind, const std::string& path, int times = 0,
                  const std::string& version = {});

    static std::string AuthorizationOf(const engine::HttpRequest& request);
    // The value of name=value or name="value" in an Authorization header.
    static std::string HeaderValue(const std::string& header, const std::string& name);

    server::testing::TempDir dataDir;
    server::testing::TempDir serverDir;
    server::ContentServer server;
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    std::unique_ptr<engine::Loop> loop;
    std::vector<std::shared_ptr<engine::HttpRequest>> sent;

    // Options for the service, changed by a test before it calls StartServer again.
    server::ContentServerOptions ServerOptions() const;
    void StartServer(const server::ContentServerOptions& options);
};

inline const std::string kApi = "/qamapi/ovf/1.0.0/";

}  // namespace ovf::test
