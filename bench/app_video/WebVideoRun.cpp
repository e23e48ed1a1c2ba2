// One whole run of the app in a window with a web video of the player service, on loopback: the
// start to the home feed, then a video asked for as a play button does, timed from the player
// address request to the web view made in PlayVideo and from there to the web view shown over the player page, done
// twice (the first also loads the web view's library, starts the toolkit and its processes), then
// closed. PlayVideo makes the web view first thing, so "view made" marks its start to within the
// making of the view (which the first round's figure includes). It prints the start time, the app's peak memory, the web view's own processes' memory while
// open and whether they are gone after the close. Needs a display (run it under Xvfb without one).
//
//   bench/ovf_app_web_video_run [--no-video]
//
// With --no-video the run stops after the start: the same figures without a web view, to compare.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <unistd.h>

#include "app/backend/www/WWWManager.h"
#include "app/launch/AppRuntime.h"
#include "app/ui/ViewsManager.h"
#include "app/video/WebVideoManager.h"
#include "bench/app_startup/RunMeasures.h"
#include "engine/io/HttpClient.h"
#include "engine/scene/Element.h"

using namespace ovf::bench;

namespace {

// The resident memory of this process's children (the web view's processes), in megabytes, and
// their number.
double ChildrenMegabytes(int& count) {
    count = 0;
    double total = 0;
    const std::string parent = std::to_string(getpid());
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream status(entry.path() / "status");
        std::string line, ppid, rss;
        while (std::getline(status, line)) {
            if (line.rfind("PPid:", 0) == 0) ppid = line.substr(5);
            if (line.rfind("VmRSS:", 0) == 0) rss = line.substr(6);
        }
        std::istringstream(ppid) >> ppid;
        if (ppid != parent) continue;
        std::istringstream kilobytes(rss);
        double kb = 0;
        kilobytes >> kb;
        total += kb / 1024.0;
        ++count;
    }
    return total;
}

bool MapsMention(const char* library) {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find(library) != std::string::npos) return true;
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    using Clock = std::chrono::steady_clock;
    const bool withVideo = !(argc > 1 && std::string(argv[1]) == "--no-video");
    const auto mainEntered = Clock::now();
    const double beforeMain = SecondsSinceProcessStart();
    auto since = [&](Clock::time_point t) { return std::chrono::duration<double>(t - mainEntered).count() + beforeMain; };
    auto ms = [](Clock::time_point from, Clock::time_point to) {
        return std::chrono::duration<double, std::milli>(to - from).count();
    };

    const auto dir = std::filesystem::temp_directory_path() / ("ovf-web-video-" + std::to_string(getpid()));
    ovf::server::ContentServer service;
    if (!StartDemoService(service, dir)) return 1;
    {
        ovf::AppRuntime::Options options;
        options.headless = false;
        ovf::AppRuntime app(options);
        if (!app.ok()) {
            std::fprintf(stderr, "no window could be opened (run under Xvfb)\n");
            return 1;
        }
        if (!app.LoadMainScene()) return 1;
        // Frames as a person's run has them: a real pause between them, so the web view's pages load.
        auto frame = [&] {
            app.loop().Step(1.0 / 60);
            engine::HttpClient& http = engine::HttpClient::Instance();
            if (http.activeCount() > 0) http.Wait(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        };
        double shown = -1;
        for (int i = 0; i < 3000 && shown < 0; ++i) {
            frame();
            ovf::ViewsManager& views = *ovf::ViewsManager::Instance();
            ovf::View* current = views.currentView();
            if (current && current->viewName() == "MainMenuView" && views.currentViewsCanvas()->isInteractable())
                shown = since(Clock::now());
        }
        std::printf("home feed shown    %7.1f ms after the process started\n", shown * 1000);
        std::printf("web view library   %s at start\n", MapsMention("libovf_platform_web_view") ? "loaded" : "not loaded");
        std::printf("WebKitGTK          %s at start\n", MapsMention("libwebkit2gtk") ? "loaded" : "not loaded");

        ovf::WebVideoManager& video = *ovf::WebVideoManager::Instance();
        engine::Element* rect = app.scene().Find("UIRoot/WebVideoCanvas/WebViewRect");
        for (int round = 0; withVideo && round < 2; ++round) {
            const auto asked = Clock::now();
            ovf::WWWManager::Instance()->GetVideoURL(round == 0 ? "advert-kerstkransjes" : "kerstkransjes");
            Clock::time_point played{}, visible{};
            for (int i = 0; i < 6000; ++i) {
                frame();
                if (played == Clock::time_point{} && video.hasActiveOrLoadingWebView()) played = Clock::now();
                if (played != Clock::time_point{} && rect->activeSelf() && !video.changingToLandscape()) {
                    visible = Clock::now();
                    break;
                }
            }
            if (visible == Clock::time_point{}) {
                std::fprintf(stderr, "the web video was not shown\n");
                return 1;
            }
            int processes = 0;
            const double children = ChildrenMegabytes(processes);
            std::printf("%s video: request to view made %6.1f ms, view made to shown %6.1f ms; "
                        "%d web view processes, %.0f MB\n",
                        round == 0 ? "first " : "second", ms(asked, played), ms(played, visible), processes, children);
            video.StopAndCleanupVideo();
            for (int i = 0; i < 120; ++i) frame();
        }
        if (withVideo) {
            // The web view's processes end a little after the view; give them real time.
            int processes = 0;
            for (int i = 0; i < 300; ++i) {
                frame();
                ChildrenMegabytes(processes);
                if (processes == 0) break;
            }
            std::printf("after the close    %d web view processes left\n", processes);
        }
    }
    std::printf("peak memory        %7.1f MB (this process)\n", PeakMegabytes());
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return 0;
}
