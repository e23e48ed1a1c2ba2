#include "tests/app/video/support/VideoEngineTest.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "app/backend/errors/ErrorManager.h"
#include "app/core/InitLanguagesCommand.h"
#include "app/core/LanguageManager.h"
#include "app/core/Settings.h"
#include "engine/io/HttpClient.h"
#include "engine/io/Paths.h"
#include "engine/platform/Platform.h"

namespace ovf::test {

namespace data {

namespace {

// Stream output keeps a whole number short: 4 becomes "4" and 2.5 becomes "2.5", where
// std::to_string would write 4.000000.
std::string Number(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// The object is left open on purpose: each caller adds its own members and the closing brace.
// Names go in unescaped, so a quote or backslash in one would break the JSON.
std::string Common(const std::string& kind, const std::string& name, int track, float start, float end,
                   bool withType = true) {
    std::string type = withType ? "\"$type\":\"" + kind + ", Ovenfeest\"," : "";
    return "{" + type + "\"Name\":\"" + name + "\",\"TrackType\":" + std::to_string(track) +
           ",\"StartTime\":" + Number(start) + ",\"EndTime\":" + Number(end);
}

}  // namespace

std::string Video(const std::string& name, int track, float start, float end, const std::string& path) {
    return Common("VideoNodeData", name, track, start, end) + ",\"VideoPath\":\"" + path + "\"}";
}

std::string Text(const std::string& name, float start, float end) {
    return Common("TextNodeData", name, 2, start, end) +
           ",\"LinkData\":null,\"Title\":\"Tip\",\"Subtitle\":\"\",\"Text\":\"\",\"Anchoring\":4}";
}

std::string Button(const std::string& name, float start, float end) {
    return Common("ButtonNodeData", name, 2, start, end) +
           ",\"LinkData\":{\"Url\":\"https://www.ovenfeest.example/\",\"InteractiveVideoLinkData\":null},"
           "\"Text\":\"Kijk\",\"Anchoring\":6}";
}

std::string Image(const std::string& name, float start, float end, const std::string& imagePath) {
    return Common("ImageNodeData", name, 2, start, end) + ",\"LinkData\":null,\"ImagePath\":\"" + imagePath +
           "\",\"Anchoring\":8,\"IsStill\":false,\"ContinueButtonText\":\"\"}";
}

std::string Segment(const std::string& name, float start, float end, bool withType) {
    return Common("SegmentNodeData", name, 3, start, end, withType) + "}";
}

std::string File(const std::vector<std::string>& nodes, const std::vector<std::string>& segments,
                 const std::string& extra) {
    // The comma depends on what has been joined so far: "a" and "b" give "a,b", and an empty list
    // gives an empty string, so the file holds "[]".
    auto join = [](const std::vector<std::string>& items) {
        std::string out;
        for (const auto& item : items) out += (out.empty() ? "" : ",") + item;
        return out;
    };
    std::string file = "{\"NodeDatas\":[" + join(nodes) + "],\"Segments\":[" + join(segments) + "]";
    // The comma is added here, so extra must not begin with one. It goes in as it is, and has to
    // be complete JSON members.
    if (!extra.empty()) file += "," + extra;
    return file + "}";
}

}  // namespace data

void RecordingVideoController::SetTotalDuration(float duration) {
    std::ostringstream out;
    out << "SetTotalDuration " << duration;
    calls.push_back(out.str());
}

void RecordingVideoController::SetVideoControlsEnabled(bool enabled) {
    calls.push_back(std::string("SetVideoControlsEnabled ") + (enabled ? "1" : "0"));
}

void RecordingVideoController::SetRegularVideoPanelEnabled(bool enabled) {
    calls.push_back(std::string("SetRegularVideoPanelEnabled ") + (enabled ? "1" : "0"));
}

// Compares whole strings, arguments included: "SetVideoControlsEnabled 0" does not count calls
// logged with 1.
int RecordingVideoController::CountCalls(const std::string& call) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

EngineEvents::EngineEvents(VideoManager& manager) {
    // The inner lambda is generic so that one body serves the segment, video, button, image and
    // text events, whose node types differ. It keeps only the pointer to the prefix, which is
    // enough because string literals last for the whole run. A null node is logged as "?".
    auto nodeEvent = [this](const char* what) {
        return [this, what](const auto& node) {
            log.push_back(std::string(what) + " " + (node ? node->Name : "?"));
        };
    };
    manager.OnInteractiveVideoPreparing.Add([this] { log.push_back("preparing"); });
    manager.OnInteractiveVideoPrepared.Add([this] { log.push_back("prepared"); });
    manager.OnVideoEnded.Add([this] { log.push_back("ended"); });
    manager.OnSegmentStarted.Add(nodeEvent("segment+"));
    manager.OnSegmentEnded.Add(nodeEvent("segment-"));
    manager.OnVideoNodeEntered.Add(nodeEvent("enter"));
    manager.OnVideoNodeExited.Add(nodeEvent("exit"));
    manager.OnButtonNodeEntered.Add(nodeEvent("enter"));
    manager.OnButtonNodeExited.Add(nodeEvent("exit"));
    manager.OnImageNodeEntered.Add(nodeEvent("enter"));
    manager.OnImageNodeExited.Add(nodeEvent("exit"));
    manager.OnTextNodeEntered.Add(nodeEvent("enter"));
    manager.OnTextNodeExited.Add(nodeEvent("exit"));
}

int EngineEvents::Count(const std::string& event) const {
    return static_cast<int>(std::count(log.begin(), log.end(), event));
}

// Nothing is removed from the log; only the mark moves. With five entries and the mark at 3 this
// returns the last two and sets the mark to 5, and Count still sees all five. The log must not be
// shortened between calls, or the mark would point past its end.
std::vector<std::string> EngineEvents::TakeNew() {
    std::vector<std::string> fresh(log.begin() + static_cast<std::ptrdiff_t>(taken_), log.end());
    taken_ = log.size();
    return fresh;
}

void UsePrivateDataFolder() {
    // Kept on the heap for the whole run: the removal at exit runs after static objects are gone.
    static const std::string* folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "ovf-video-XXXXXX").string();
        // mkdtemp replaces the X's in the buffer itself, so from here on pattern holds the name of
        // the real folder.
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("Cannot make a temporary folder");
        engine::Paths::SetDataDir(pattern);
        auto* kept = new std::string(pattern);
        // atexit takes a plain function pointer, so this lambda can capture nothing; it reaches
        // folder because that is a static. The error_code overload keeps a failed removal from
        // throwing during exit.
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(*folder, ignored);
        });
        return kept;
    }();
}

void VideoEngineTest::SetUp() {
    UsePrivateDataFolder();
    std::filesystem::create_directories(contentDir.path() / "interactivevideo");
    std::string error;
    // A failed ASSERT leaves SetUp at once and gtest skips the test body. The server has to be up
    // before the next line, which needs its address.
    ASSERT_TRUE(server.Start(ServerOptions(), &error)) << error;
    Settings::UseContentService(server.BaseAddress());
    engine::Platform::SetReachabilityOverride(engine::NetworkReachability::ReachableViaLocalAreaNetwork);

    loop = std::make_unique<engine::Loop>(clock);
    LanguageManager::Instance()->Init();
    InitLanguagesCommand::Execute();
    LanguageManager::Instance()->SetCurrentLanguage("Dutch", true);
    ErrorManager::Instance()->Init();
    ErrorManager::Instance()->gateway(alerts);

    engine::Scene& scene = loop->scene();
    player_ = scene.CreateElement("Player")->AddComponent<FakeMediaPlayer>();
    portrait = scene.CreateElement("Portrait");
    videoCanvas = scene.CreateElement("VideoCanvas");
    VideoControllerBase* controller = CreateController(scene, portrait);
    // Null when a derived test supplies a controller of another type; such a test must not call
    // controller(). The manager is given the base pointer, so it works either way.
    controller_ = dynamic_cast<RecordingVideoController*>(controller);
    manager_ = VideoManager::Instance();
    manager_->mediaPlayer(player_);
    manager_->videoController(controller);
    manager_->videoCanvas(videoCanvas);
    manager_->videoCanvases(canvases);
    manager_->Init();
    // Subscribed after Init, so the log starts with what the test itself causes.
    events = std::make_unique<EngineEvents>(*manager_);
}

VideoControllerBase* VideoEngineTest::CreateController(engine::Scene& scene, engine::Element* container) {
    return scene.CreateElement("VideoController", container)->AddComponent<RecordingVideoController>();
}

// Called from SetUp rather than from a constructor, so an override in a derived fixture takes
// effect.
server::ContentServerOptions VideoEngineTest::ServerOptions() const {
    server::ContentServerOptions options;
    options.contentDir = contentDir.path();
    options.mediaDir = mediaDir.path();
    options.dataDir = serverData.path();
    return options;
}

// gtest runs this even after SetUp stopped early; resetting a pointer that was never filled does
// nothing.
void VideoEngineTest::TearDown() {
    events.reset();
    loop.reset();
    server.Stop();
}

void VideoEngineTest::WriteVideo(const std::string& id, const std::string& json) {
    server::testing::WriteFile(contentDir.path() / "interactivevideo" / id / "data.json", json);
}

// A URL on the test's server, not a path on disk: the same id names the folder that WriteVideo
// fills.
std::string VideoEngineTest::Folder(const std::string& id) const {
    return server.InteractiveVideoBase() + "/" + id;
}

bool VideoEngineTest::Load(const std::string& id, int startSegment, std::optional<float> overrideTime,
                           bool storeInHistory) {
    // The counts are taken before the call, so results of earlier loads do not end the wait, and
    // one raised during the call itself is still noticed. True means only that the load came to
    // some end; the caller checks which.
    const int prepared = events->Count("prepared");
    const int ended = events->Count("ended");
    const std::size_t alertCount = alerts->alerts.size();
    manager().PlayInteractiveVideo(Folder(id), startSegment, nullptr, overrideTime, storeInHistory);
    return RunFramesUntil([&] {
        return events->Count("prepared") > prepared || events->Count("ended") > ended ||
               alerts->alerts.size() > alertCount;
    });
}

bool VideoEngineTest::RunFramesUntil(const std::function<bool()>& condition, int maxFrames, double dt) {
    for (int frame = 0; frame < maxFrames; ++frame) {
        // Checked before each step, so a condition that already holds costs no frame. The check
        // after the loop covers the last step. With the defaults the limit is 600 steps of 0.1 s,
        // a minute on the manual clock.
        if (condition()) return true;
        loop->Step(dt);
        // Frames take almost no real time, so without a wait while a request is active all of them
        // could pass before the server answered. With no request active the wait is 0.
        engine::HttpClient::Instance().Wait(engine::HttpClient::Instance().activeCount() > 0 ? 20 : 0);
    }
    return condition();
}

void VideoEngineTest::RunFrames(int frames, double dt) {
    // The condition never holds, so exactly the given number of steps runs.
    RunFramesUntil([] { return false; }, frames, dt);
}

bool VideoEngineTest::RunUntilPlaying() {
    // Gives up after 20 frames, which is 2 s at the default step.
    return RunFramesUntil([this] { return player().IsReady() && player().playing(); }, 20);
}

}  // namespace ovf::test
