#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/backend/errors/ErrorGateway.h"
#include "app/video/VideoCanvases.h"
#include "app/video/VideoControllerBase.h"
#include "app/video/VideoManager.h"
#include "engine/loop/Clock.h"
#include "engine/loop/Loop.h"
#include "server/ContentServer.h"
#include "tests/app/video/support/FakeMediaPlayer.h"
#include "tests/server/TestSupport.h"

namespace ovf::test {

// Pieces of data files, written the way the content store writes them.
namespace data {
std::string Video(const std::string& name, int track, float start, float end, const std::string& path);
std::string Text(const std::string& name, float start, float end);
std::string Button(const std::string& name, float start, float end);
std::string Image(const std::string& name, float start, float end, const std::string& imagePath);
std::string Segment(const std::string& name, float start, float end, bool withType = true);
// {"NodeDatas":[...],"Segments":[...]} plus any extra members ("\"TotalDuration\":99").
std::string File(const std::vector<std::string>& nodes, const std::vector<std::string>& segments,
                 const std::string& extra = {});
}  // namespace data

// The controller's calls, in order ("SetTotalDuration 4", "SetVideoControlsEnabled 0", "Prepare").
class RecordingVideoController : public VideoControllerBase {
  public:
    void Init() override { calls.push_back("Init"); }
    void Prepare(MediaPlayer&) override { calls.push_back("Prepare"); }
    void SetTotalDuration(float duration) override;
    void SetVideoControlsEnabled(bool enabled) override;
    void SetScale() override { calls.push_back("SetScale"); }
    void Stop() override { calls.push_back("Stop"); }
    void SetRegularVideoPanelEnabled(bool enabled) override;
    int CountCalls(const std::string& call) const;
    std::vector<std::string> calls;
};

class RecordingCanvases : public VideoCanvases {
  public:
    void ShowVideoCanvas() override { calls.push_back("ShowVideoCanvas"); }
    void HideVideoCanvas() override { calls.push_back("HideVideoCanvas"); }
    void ShowPortraitViewsCanvas() override { calls.push_back("ShowPortraitViewsCanvas"); }
    void HidePortraitViewsCanvas() override { calls.push_back("HidePortraitViewsCanvas"); }
    std::vector<std::string> calls;
};

// Keeps the alerts the failure gate opened.
class AlertRecorder : public ErrorGateway {
  public:
    std::string currentViewName() const override { return "RecipeDetailsView"; }
    bool webVideoActiveOrLoading() const override { return false; }
    bool webPageActiveOrLoading() const override { return false; }
    void CleanUpWebPage() override {}
    void StopAndCleanUpWebVideo() override {}
    void OpenAlert(const std::string& title, const std::string& message, const std::string&,
                   std::function<void()>) override {
        alerts.push_back(title + ": " + message);
    }
    void EnableInteraction() override {}
    void ShowView(const std::string&, bool) override {}
    std::vector<std::string> alerts;
};

// Every event of the engine, in order: "preparing", "prepared", "ended", "segment+ S1", "segment- S1",
// "enter Text T1", "exit Button B1", "enter Video m1", ...
class EngineEvents {
  public:
    explicit EngineEvents(VideoManager& manager);
    int Count(const std::string& event) const;
    // The events since the last call.
    std::vector<std::string> TakeNew();
    std::vector<std::string> log;

  private:
    std::size_t taken_ = 0;
};

// The engine over the fake player, on the manual clock, with data files served by a content service
// started in the test from a folder of the test's own (so a test writes exactly the files it needs).
class VideoEngineTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // The service serves the test's own folder; a test of the real catalogue serves that instead.
    virtual server::ContentServerOptions ServerOptions() const;
    // The controller the engine drives, made below the portrait container; the recording one unless a
    // test of the real controls gives its own.
    virtual VideoControllerBase* CreateController(engine::Scene& scene, engine::Element* container);

    // Writes <id>/data.json into the served content.
    void WriteVideo(const std::string& id, const std::string& json);
    std::string Folder(const std::string& id) const;

    // Starts a load and runs frames until it ended one way or another: the video prepared, an alert,
    // or the end of the video. False when none of them came.
    bool Load(const std::string& id, int startSegment = 0, std::optional<float> overrideTime = std::nullopt,
              bool storeInHistory = false);
    bool RunFramesUntil(const std::function<bool()>& condition, int maxFrames = 600, double dt = 0.1);
    void RunFrames(int frames, double dt = 0.1);
    // Frames until the player plays its current file (ready and playing).
    bool RunUntilPlaying();

    VideoManager& manager() { return *manager_; }
    FakeMediaPlayer& player() { return *player_; }
    RecordingVideoController& controller() { return *controller_; }

    server::testing::TempDir contentDir;
    server::testing::TempDir mediaDir;
    server::testing::TempDir serverData;
    server::ContentServer server;
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    std::unique_ptr<engine::Loop> loop;
    std::shared_ptr<RecordingCanvases> canvases = std::make_shared<RecordingCanvases>();
    std::shared_ptr<AlertRecorder> alerts = std::make_shared<AlertRecorder>();
    engine::Element* portrait = nullptr;
    engine::Element* videoCanvas = nullptr;
    std::unique_ptr<EngineEvents> events;

  private:
    VideoManager* manager_ = nullptr;
    FakeMediaPlayer* player_ = nullptr;
    RecordingVideoController* controller_ = nullptr;
};

// The test process's settings store and caches in a temporary folder of its own.
void UsePrivateDataFolder();

}  // namespace ovf::test
