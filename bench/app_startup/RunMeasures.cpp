/*
 * Measuring helpers that the benchmark programs share. StartDemoService prepares the data folder
 * and service address the app will use, so the callers run it before they construct the
 * AppRuntime. StepFrame is the timed unit: RunFramesUntil repeats it until a condition such as
 * ViewShown holds, and Flick repeats it while feeding pointer events. The lists of seconds
 * gathered this way are reduced by Percentile, while the process figures come from the kernel.
 */
#include "bench/app_startup/RunMeasures.h"

#include "app/core/Settings.h"
#include "app/ui/ViewsCanvas.h"
#include "app/ui/ViewsManager.h"
#include "engine/io/HttpClient.h"
#include "engine/io/Paths.h"
#include "engine/ui/RectTransform.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace ovf::bench {

bool StartDemoService(server::ContentServer& service, const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir / "service");
    engine::Paths::SetDataDir((dir / "app").string());
    server::ContentServerOptions options;
    options.contentDir = std::filesystem::path(OVF_SOURCE_DIR) / "content";
    options.dataDir = dir / "service";
    std::string error;
    if (!service.Start(options, &error)) {
        std::fprintf(stderr, "content service: %s\n", error.c_str());
        return false;
    }
    Settings::UseContentService(service.BaseAddress());
    return true;
}

double SecondsSinceProcessStart() {
    std::ifstream stat("/proc/self/stat");
    std::string content((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The process name stands in parentheses and may itself hold spaces or a ')', so fields are
    // counted only after the last one.
    const auto close = content.rfind(')');
    if (close == std::string::npos) return -1;
    // Skipping ") " makes the first token read field 3, which is why the loop starts at 3.
    std::istringstream fields(content.substr(close + 2));
    std::string field;
    unsigned long long start = 0;
    for (int i = 3; i <= 22 && fields >> field; ++i)
        if (i == 22) start = std::stoull(field);
    std::ifstream uptimeFile("/proc/uptime");
    double uptime = 0;
    uptimeFile >> uptime;
    // Both values count from boot: 12000 ticks at 100 per second is 120 s, so an uptime of 120.5
    // gives 0.5.
    return uptime - static_cast<double>(start) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double ProcessCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

double Percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    // The index is truncated, without interpolation: for 7 values, 0.99 gives 5.94 and picks index
    // 5, the second largest. The fraction must stay within 0 to 1.
    return values[static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1))];
}

double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

double StepFrame(AppRuntime& app) {
    const auto before = std::chrono::steady_clock::now();
    app.loop().Step(1.0 / 60);
    // Taken before the network wait below, so that wait is not counted as frame time.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count();
    engine::HttpClient& http = engine::HttpClient::Instance();
    if (http.activeCount() > 0) http.Wait(1);
    return seconds;
}

bool ViewShown(const char* view) {
    ViewsManager& views = *ViewsManager::Instance();
    return views.currentView() && views.currentView()->viewName() == view && views.currentViewsCanvas()->isInteractable();
}

bool RunFramesUntil(AppRuntime& app, const std::function<bool()>& condition, int frames) {
    for (int i = 0; i < frames; ++i) {
        if (condition()) return true;
        StepFrame(app);
    }
    return condition();
}

void Flick(AppRuntime& app, engine::ScrollRect& scroll, float units, std::vector<double>& changedFrames) {
    auto* rect = scroll.GetComponent<engine::RectTransform>();
    const engine::Vector2 from = rect->worldRect().center();
    // Converts canvas units to world units: a rect 400 wide that spans 800 in the world turns 360
    // units into 720.
    const float scale = rect->worldRect().width / rect->rect().width;
    const engine::Vector2 move{0, units * scale};
    auto stepCounted = [&] {
        const float before = scroll.verticalNormalizedPosition();
        const double seconds = StepFrame(app);
        if (scroll.verticalNormalizedPosition() != before) changedFrames.push_back(seconds);
    };
    app.input().Queue({engine::InputEvent::Kind::PointerDown, 0, from});
    stepCounted();
    for (int i = 1; i <= 10; ++i) {
        app.input().Queue({engine::InputEvent::Kind::PointerMove, 0, from + move * (static_cast<float>(i) / 10)});
        stepCounted();
    }
    app.input().Queue({engine::InputEvent::Kind::PointerUp, 0, from + move});
    stepCounted();
    for (int i = 0; i < 240; ++i) stepCounted();
}

}  // namespace ovf::bench
