// The interactive video's screen in the real app, headless at 896 x 414 points and two pixels a
// point, full screen: main-thread time of a frame while the apple pie video plays with its chapter
// bar, an overlay and the control bar shown, apart for the frames that bring a new video frame onto
// the picture and the others, and of a frame in which only the controls change while the video is
// paused (the screen's own cost without a video frame). One timed run, not a Google Benchmark.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "app/launch/AppRuntime.h"
#include "app/video/InteractiveVideoAddresses.h"
#include "app/video/InteractiveVideoPanel.h"
#include "app/video/VideoController.h"
#include "app/video/VideoManager.h"
#include "bench/app_startup/RunMeasures.h"
#include "engine/io/HttpClient.h"
#include "engine/media/AudioDevice.h"
#include "engine/ui/Image.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace ovf::bench;

double StepTimed(ovf::AppRuntime& app) {
    const auto before = Clock::now();
    app.loop().Step(1.0 / 60);
    const double seconds = std::chrono::duration<double>(Clock::now() - before).count();
    engine::HttpClient::Instance().Wait(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(4));  // the decoder runs in real time
    return seconds;
}

bool RunUntil(ovf::AppRuntime& app, const std::function<bool()>& condition, double seconds = 30) {
    const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < deadline) {
        StepTimed(app);
        if (condition()) return true;
    }
    return false;
}

void Report(const char* name, const std::vector<double>& frames) {
    std::printf("%-34s %4zu frames, p50 %.2f ms, p99 %.2f ms, max %.2f ms\n", name, frames.size(),
                Percentile(frames, 0.5) * 1000, Percentile(frames, 0.99) * 1000, Percentile(frames, 1.0) * 1000);
}

}  // namespace

int main() {
    engine::AudioDevice::SetSilentOutput(true);
    const auto dir = std::filesystem::temp_directory_path() / ("ovf-video-screen-" + std::to_string(getpid()));
    ovf::server::ContentServer service;
    if (!StartDemoService(service, dir)) return 1;
    std::vector<double> playing, videoFrames, controlsOnly;
    {
        ovf::AppRuntime::Options options;
        options.width = 414;
        options.height = 896;
        options.pixelsPerPoint = 2;
        ovf::AppRuntime app(options);
        if (!app.LoadMainScene()) return 1;
        app.loop().RunFrames(240, 1.0 / 60);
        auto* manager = ovf::VideoManager::Instance();
        auto* controller = app.scene().Find("UIRoot/VideoCanvas/VideoHolder/VideoController")->GetComponent<ovf::VideoController>();
        ovf::InteractiveVideoPanel* panel = controller->interactiveVideoPanel();
        manager->PlayInteractiveVideo(ovf::InteractiveVideoFolderUrl("3f9a6d21-5c8e-4b7a-9e12-6d4c0b8a7f35"), 0,
                                      nullptr, std::nullopt, false);
        if (!RunUntil(app, [&] { return panel->element().activeInHierarchy() && manager->CurrentInteractiveVideoTime() > 1.2f; })) {
            std::fprintf(stderr, "the video never played\n");
            return 1;
        }
        // From 1.2 s on: the text overlay, the chapter bar and the control bar are on screen.
        engine::RawImage* picture = controller->picture();
        auto pictureRevision = [&] { return picture->texture() ? picture->texture()->revision() ^ picture->texture()->id() << 40 : 0; };
        for (int i = 0; i < 240 && manager->CurrentInteractiveVideoTime() < 2.8f; ++i) {
            controller->HandleControlsInteraction();
            const auto before = pictureRevision();
            const double seconds = StepTimed(app);
            (pictureRevision() != before ? videoFrames : playing).push_back(seconds);
        }
        if (picture->texture()) {
            const engine::Rect shown = picture->screenRect();
            std::printf("screen %d x %d pixels, picture drawn at %.1f x %.1f, video frames of %d x %d\n",
                        app.renderer().pixelWidth(), app.renderer().pixelHeight(), shown.width, shown.height,
                        picture->texture()->width(), picture->texture()->height());
        }
        manager->Pause();
        for (int i = 0; i < 30; ++i) StepTimed(app);
        for (int i = 0; i < 120; ++i) {
            if (i % 2 == 0) controller->HideControllers(); else controller->HandleControlsInteraction();
            controlsOnly.push_back(StepTimed(app));
        }
        std::printf("overlays on screen: %zu text, %zu chapter buttons\n", panel->videoTextPanels().size(),
                    panel->navigationBar()->navigationButtons().size());
        manager->StopVideo();
        app.loop().RunFrames(10, 1.0 / 60);
    }
    service.Stop();
    std::filesystem::remove_all(dir);
    Report("playing, a new video frame", videoFrames);
    Report("playing, no new video frame", playing);
    Report("paused, the control bar toggled", controlsOnly);
    return 0;
}
