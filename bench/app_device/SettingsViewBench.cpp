// The settings view, the whole app headless against the content service:
//   BM_SettingsViewOpen: the top bar's settings button tapped on the home view until the frame in
//     which the settings view stands prepared and active (after the home view's fade out); back to
//     home between iterations, not counted (manual time). Counters: handler_ms, the tap's own work on
//     the main thread; frames, the frames stepped until the view is active.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "app/core/Settings.h"
#include "app/launch/AppRuntime.h"
#include "app/ui/TopBarPortrait.h"
#include "app/ui/View.h"
#include "app/ui/ViewsCanvas.h"
#include "app/ui/ViewsManager.h"
#include "engine/io/HttpClient.h"
#include "engine/io/Paths.h"
#include "engine/platform/Platform.h"
#include "server/ContentServer.h"

namespace {

using Clock = std::chrono::steady_clock;

bool Shown(const char* name) {
    auto* canvas = ovf::ViewsManager::Instance()->currentViewsCanvas();
    auto* view = ovf::ViewsManager::Instance()->currentView();
    return view && view->viewName() == name && view->element().activeInHierarchy() && canvas && canvas->isInteractable();
}

void StepUntil(ovf::AppRuntime& app, const char* name) {
    for (int i = 0; i < 1500 && !Shown(name); ++i) {
        app.loop().Step(1.0 / 60);
        engine::HttpClient::Instance().Wait(2);
    }
}

void BM_SettingsViewOpen(benchmark::State& state) {
    std::string pattern = (std::filesystem::temp_directory_path() / "ovf-settings-bench.XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    const std::filesystem::path data = pattern;
    engine::Paths::SetDataDir((data / "app").string());
    engine::Platform::SetReachabilityOverride(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    ovf::server::ContentServer server;
    ovf::server::ContentServerOptions options;
    options.dataDir = data / "service";
    if (!server.Start(options)) {
        state.SkipWithError("the content service did not start");
        return;
    }
    ovf::Settings::UseContentService(server.BaseAddress());
    {
        ovf::AppRuntime app(ovf::AppRuntime::Options{});
        if (!app.LoadMainScene()) {
            state.SkipWithError("the start-up scene did not load");
            return;
        }
        StepUntil(app, ovf::View::MAIN_MENU_VIEW);
        Clock::duration handler{};
        long frameCount = 0;
        for (auto _ : state) {
            const auto start = Clock::now();
            dynamic_cast<ovf::TopBarPortrait*>(ovf::ViewsManager::Instance()->currentViewsCanvas()->topBar())
                ->HandleSettingsButtonClicked();
            const auto tapped = Clock::now();
            auto* settings = ovf::ViewsManager::Instance()->FindView(ovf::View::SETTINGS_VIEW);
            int frames = 0;
            while (!settings->element().activeInHierarchy()) {
                app.loop().Step(1.0 / 60);
                ++frames;
            }
            state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
            handler += tapped - start;
            frameCount += frames;
            StepUntil(app, ovf::View::SETTINGS_VIEW);
            ovf::ViewsManager::Instance()->currentView()->GoBack();
            StepUntil(app, ovf::View::MAIN_MENU_VIEW);
        }
        state.counters["handler_ms"] = std::chrono::duration<double, std::milli>(handler).count() / state.iterations();
        state.counters["frames"] = static_cast<double>(frameCount) / static_cast<double>(state.iterations());
    }
    server.Stop();
    engine::Platform::SetReachabilityOverride(std::nullopt);
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_SettingsViewOpen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace

BENCHMARK_MAIN();
