// One whole start of the app in demo mode, headless or in a window: from the process's start to the
// home feed drawn with the content fetched from the built-in service, the cost of the frames of the
// start-up fades, the processor time of idle frames once the home feed stands, and the peak memory of
// the run. One run per process (run it several times for a spread); the figures go to standard output.
//
//   bench/ovf_app_startup_run [--scale N] [--window] [--idle-seconds S] [--hold S]
//
// "content drawn" is the first frame drawn with the feed filled (the view may still be fading in);
// "shown" is the end of the start-up animations (the splash's 1 s fade and the feed's 0.35 s fade),
// stepped on the manual clock so that their designed length is not counted as start-up time. The
// fade frames are those from the first frame with content to the end of the animations. Idle frames
// are S seconds of frames at 60 per second on the manual clock with nothing changing; their
// processor time over S gives the share of a core that an idle app would take. --hold keeps the
// process S seconds of wall time after the idle frames, the app still standing, for a look at its
// memory from outside (/proc/PID/smaps); the figures are printed before the wait.
//
// Under callgrind the run dumps its counts at the end of each phase of the start (the service, the
// runtime, the scene, the first frame, the frames up to the one with content, the fades), so that
// instruction counts back the wall figures on a busy machine:
//   valgrind --tool=callgrind --separate-threads=yes bench/ovf_app_startup_run --idle-seconds 0
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

// Valgrind's header only defines no-op client requests; without it the phase dumps are left out.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_DUMP_STATS_AT(phase)
#endif

#include "app/launch/AppRuntime.h"
#include "app/screens/MainMenuView.h"
#include "app/ui/ViewsManager.h"
#include "bench/app_startup/RunMeasures.h"
#include "engine/io/HttpClient.h"
#include "server/ContentServer.h"

using namespace ovf::bench;

int main(int argc, char** argv) {
    using Clock = std::chrono::steady_clock;
    const auto mainEntered = Clock::now();
    const double beforeMain = SecondsSinceProcessStart();
    auto since = [&](Clock::time_point t) { return std::chrono::duration<double>(t - mainEntered).count() + beforeMain; };

    // As the program does first thing, before its demo service starts.
    ovf::StartEarlyWork();
    const auto dir = std::filesystem::temp_directory_path() / ("ovf-startup-" + std::to_string(getpid()));
    ovf::server::ContentServer service;
    if (!StartDemoService(service, dir)) return 1;

    double contentDrawn = -1, shown = -1, sceneLoaded = -1, idleCpu = -1;
    std::vector<double> fadeFrames;
    double idleSeconds = 10;
    double holdSeconds = 0;
    {
        ovf::AppRuntime::Options runtimeOptions;
        // --scale N: pixels per point of the headless screen (2 by default, as the demo's screenshots).
        for (int i = 1; i < argc; ++i) {
            const std::string option = argv[i];
            if (option == "--scale" && i + 1 < argc) runtimeOptions.pixelsPerPoint = std::stof(argv[++i]);
            else if (option == "--idle-seconds" && i + 1 < argc) idleSeconds = std::stod(argv[++i]);
            else if (option == "--hold" && i + 1 < argc) holdSeconds = std::stod(argv[++i]);
            else if (option == "--window") runtimeOptions.headless = false;
        }
        const double serviceStarted = since(Clock::now());
        CALLGRIND_DUMP_STATS_AT("service started");
        ovf::AppRuntime app(runtimeOptions);
        if (!app.ok()) {
            std::fprintf(stderr, "no window could be opened\n");
            return 1;
        }
        CALLGRIND_DUMP_STATS_AT("runtime made");
        if (!app.LoadMainScene()) return 1;
        sceneLoaded = since(Clock::now());
        CALLGRIND_DUMP_STATS_AT("scene loaded");
        std::printf("service started    %7.1f ms\n", serviceStarted * 1000);
        engine::Element* menu = app.scene().Find("UIRoot/ViewsCanvasPortrait/ViewsContainer/MainMenuView");
        auto* feed = menu ? menu->GetComponent<ovf::MainMenuView>() : nullptr;
        for (int frame = 0; frame < 2000 && shown < 0; ++frame) {
            const auto before = Clock::now();
            app.loop().Step(1.0 / 60);
            if (frame == 0) CALLGRIND_DUMP_STATS_AT("first frame");
            if (contentDrawn >= 0) fadeFrames.push_back(std::chrono::duration<double>(Clock::now() - before).count());
            if (contentDrawn < 0 && feed && feed->filled() && menu->activeInHierarchy()) {
                contentDrawn = since(Clock::now());
                CALLGRIND_DUMP_STATS_AT("content drawn");
            }
            ovf::ViewsManager& views = *ovf::ViewsManager::Instance();
            if (contentDrawn >= 0 && views.currentViewsCanvas()->isInteractable()) {
                shown = since(Clock::now());
                CALLGRIND_DUMP_STATS_AT("settled");
            }
            engine::HttpClient& http = engine::HttpClient::Instance();
            if (http.activeCount() > 0) http.Wait(2);
        }
        // A few frames for whatever the end of the animations set off, then the idle frames.
        app.loop().RunFrames(30, 1.0 / 60);
        const double cpuBefore = ProcessCpuSeconds();
        const int idleFrames = static_cast<int>(idleSeconds * 60);
        app.loop().RunFrames(idleFrames, 1.0 / 60);
        idleCpu = ProcessCpuSeconds() - cpuBefore;
        if (holdSeconds > 0) {
            std::printf("holding            pid %d, peak memory so far %.1f MB\n", static_cast<int>(getpid()), PeakMegabytes());
            std::fflush(stdout);
            std::this_thread::sleep_for(std::chrono::duration<double>(holdSeconds));
        }
    }
    const double runtimeGone = since(Clock::now());
    service.Stop();
    const double serviceStopped = since(Clock::now());
    std::filesystem::remove_all(dir);
    if (contentDrawn < 0) {
        std::fprintf(stderr, "the home feed never filled\n");
        return 1;
    }
    std::printf("before main        %7.1f ms\n", beforeMain * 1000);
    std::printf("scene loaded       %7.1f ms\n", sceneLoaded * 1000);
    std::printf("content drawn      %7.1f ms\n", contentDrawn * 1000);
    std::printf("animations ended   %7.1f ms (manual clock)\n", shown * 1000);
    std::printf("fade frames        %7zu, p50 %.2f ms, p99 %.2f ms, max %.2f ms\n", fadeFrames.size(),
                Percentile(fadeFrames, 0.5) * 1000, Percentile(fadeFrames, 0.99) * 1000, Percentile(fadeFrames, 1.0) * 1000);
    std::printf("idle processor     %7.3f %% of a core (%.1f ms over %.0f s of frames)\n", idleCpu / idleSeconds * 100,
                idleCpu * 1000, idleSeconds);
    std::printf("peak memory        %7.1f MB\n", PeakMegabytes());
    std::printf("app torn down      %7.1f ms, service stopped %7.1f ms\n", runtimeGone * 1000, serviceStopped * 1000);
    // For a launcher that measures the time before main itself: main's entry on the wall clock.
    std::printf("main entered at    %.4f s (since the epoch)\n",
                std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count() -
                    std::chrono::duration<double>(Clock::now() - mainEntered).count());
    std::fflush(stdout);
    return 0;
}
