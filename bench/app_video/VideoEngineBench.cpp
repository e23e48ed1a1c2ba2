// What the video engine costs: its per-frame step over a video of 200 timed nodes (time and heap
// allocations per frame, counted by the operator new below), and a switch of segment on local files
// with the real player, from PlaySegment to the first frame of the new file on the texture.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "app/backend/errors/ErrorManager.h"
#include "app/video/EngineMediaPlayer.h"
#include "app/video/VideoManager.h"
#include "bench/app_video/AllocationCounter.h"
#include "engine/io/HttpClient.h"
#include "engine/io/Paths.h"
#include "engine/loop/Clock.h"
#include "engine/loop/Loop.h"
#include "engine/media/AudioDevice.h"
#include "engine/ui/Image.h"
#include "tests/app/video/support/FakeMediaPlayer.h"
#include "tests/app/video/support/GeneratedClips.h"

namespace {

using ovf::VideoManager;

// A private folder for the data files, the clips and the settings store, removed at exit.
const std::filesystem::path& Folder() {
    // Kept on the heap for the whole run: the removal at exit runs after static objects are gone.
    static const std::filesystem::path* folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "ovf-video-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary folder");
        engine::Paths::SetDataDir(pattern + "/data");
        auto* kept = new std::filesystem::path(pattern);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(*folder, ignored);
        });
        return kept;
    }();
    return *folder;
}

void WriteDataFile(const std::filesystem::path& folder, const std::string& json) {
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "data.json") << json;
}

std::string Node(const std::string& kind, const std::string& name, int track, double start, double end,
                 const std::string& extra) {
    return "{\"$type\":\"" + kind + ", Ovenfeest\",\"Name\":\"" + name +
           "\",\"TrackType\":" + std::to_string(track) + ",\"StartTime\":" + std::to_string(start) +
           ",\"EndTime\":" + std::to_string(end) + extra + "}";
}

// Frames of the loop until the condition holds, for at most 30 s of wall time (the decoder runs on
// it, however busy the machine).
template <class Condition>
bool RunUntil(engine::Loop& loop, Condition condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition()) return true;
        loop.Step(1.0 / 60);
        engine::HttpClient::Instance().Wait(0);
    }
    return condition();
}

// One segment of 100 s with one main file and 199 overlays of 3 s each, spread so that about six are
// on screen at a time and one enters or exits every quarter second.
std::string TwoHundredNodes() {
    std::string nodes = Node("VideoNodeData", "main", 0, 0, 100, ",\"VideoPath\":\"main.mp4\"");
    for (int i = 0; i < 199; ++i) {
        const double start = i * 0.5;
        const std::string name = "n" + std::to_string(i);
        switch (i % 3) {
            case 0:
                nodes +=
                    "," + Node("TextNodeData", name, 2, start, start + 3, ",\"Title\":\"t\",\"Anchoring\":1");
                break;
            case 1:
                nodes += "," + Node("ButtonNodeData", name, 2, start, start + 3,
                                    ",\"LinkData\":{\"Url\":\"u\"},\"Text\":\"b\"");
                break;
            default:
                nodes += "," + Node("ImageNodeData", name, 2, start, start + 3, ",\"ImagePath\":\"i.jpg\"");
                break;
        }
    }
    return "{\"NodeDatas\":[" + nodes + "],\"Segments\":[" + Node("SegmentNodeData", "S", 3, 0, 100, "") +
           "]}";
}

void PerFrameStep200Nodes(benchmark::State& state) {
    const auto folder = Folder() / "two-hundred";
    WriteDataFile(folder, TwoHundredNodes());
    engine::Loop loop(std::make_shared<engine::ManualClock>());
    auto* player = loop.scene().CreateElement("Player")->AddComponent<ovf::test::FakeMediaPlayer>();
    player->defaultLength = 100000;
    VideoManager* manager = VideoManager::Instance();
    manager->mediaPlayer(player);
    manager->Init();
    int entered = 0;
    manager->OnTextNodeEntered.Add([&](const auto&) { ++entered; });
    manager->OnButtonNodeEntered.Add([&](const auto&) { ++entered; });
    manager->OnImageNodeEntered.Add([&](const auto&) { ++entered; });
    manager->PlayInteractiveVideo("file://" + folder.string(), 0, nullptr, std::nullopt, false);
    if (!RunUntil(loop, [&] { return player->IsReady() && player->playing(); })) {
        state.SkipWithError("the video did not load");
        return;
    }
    player->enabled(false);  // the benchmark moves the file's time itself

    // One frame of the step at 60 frames a second, through the 100 s timeline and round again.
    int64_t ms = 0;
    const std::uint64_t before = AllocationCount();
    for (auto _ : state) {
        ms = ms + 16 >= 99000 ? 0 : ms + 16;
        player->Time(ms);
        manager->Update();
    }
    const std::uint64_t allocated = AllocationCount() - before;
    state.counters["allocations_per_frame"] =
        benchmark::Counter(static_cast<double>(allocated) / static_cast<double>(state.iterations()));
    state.counters["entered_per_frame"] =
        benchmark::Counter(static_cast<double>(entered) / static_cast<double>(state.iterations()));
    manager->StopVideo();
}
BENCHMARK(PerFrameStep200Nodes);

// Two segments, each of its own local file: every iteration plays the other segment and waits for
// its file's first frame on the picture.
void SegmentSwitchOnLocalFiles(benchmark::State& state) {
    engine::AudioDevice::SetSilentOutput(true);
    const auto folder = Folder() / "switch";
    ovf::test::MakeClip(folder / "een.mp4", 2.0, 480, 270);
    ovf::test::MakeClip(folder / "twee.mp4", 2.0, 480, 270);
    WriteDataFile(folder, "{\"NodeDatas\":[" +
                              Node("VideoNodeData", "een", 0, 0, 2, ",\"VideoPath\":\"een.mp4\"") + "," +
                              Node("VideoNodeData", "twee", 0, 2, 4, ",\"VideoPath\":\"twee.mp4\"") +
                              "],\"Segments\":[" + Node("SegmentNodeData", "Een", 3, 0, 2, "") + "," +
                              Node("SegmentNodeData", "Twee", 3, 2, 4, "") + "]}");
    engine::Loop loop(std::make_shared<engine::ManualClock>());
    auto* picture = loop.scene().CreateElement("Picture")->AddComponent<engine::RawImage>();
    auto* player = loop.scene().CreateElement("Player")->AddComponent<ovf::EngineMediaPlayer>();
    player->renderingImages({engine::Handle<engine::RawImage>(picture)});
    VideoManager* manager = VideoManager::Instance();
    manager->mediaPlayer(player);
    manager->Init();
    manager->PlayInteractiveVideo("file://" + folder.string(), 0, nullptr, std::nullopt, false);
    auto shown = [&] { return picture->texture() && picture->texture()->revision() > 0; };
    if (!RunUntil(loop, shown)) {
        state.SkipWithError("the video did not load");
        return;
    }
    int next = 1;
    for (auto _ : state) {
        const auto& segments = *manager->InteractiveVideoData()->Segments;
        // The last frame stays on the picture over the hand-over: the new file's own texture counts.
        const auto before = picture->texture();
        const auto start = std::chrono::steady_clock::now();
        manager->PlaySegment(segments[static_cast<std::size_t>(next)], std::nullopt);
        if (!RunUntil(loop, [&] { return shown() && picture->texture() != before; })) {
            state.SkipWithError("the new segment showed no frame");
            return;
        }
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        next = 1 - next;
    }
    manager->StopVideo();
}
BENCHMARK(SegmentSwitchOnLocalFiles)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
