// The audience tracker on loopback against the content service's collector:
//   BM_TrackerHitMainThread: the main thread's share of one hit: Send (the query built, the request
//     handed to the HTTP client) plus the client's Poll work that finishes it; the waits between polls
//     are not counted (manual time).
//   BM_TrackedClickTapToHit: the whole app, headless: a tap on the tracker developer screen's click
//     button until the collector has written the hit (its answer comes after the insert commits).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "app/core/ResourcesManager.h"
#include "app/core/Settings.h"
#include "app/device/AtTrackerManager.h"
#include "app/device/AtTrackerView.h"
#include "app/device/DesktopAtTracker.h"
#include "app/launch/AppRuntime.h"
#include "app/ui/View.h"
#include "app/ui/ViewsCanvas.h"
#include "app/ui/ViewsManager.h"
#include "engine/automation/Driver.h"
#include "engine/io/HttpClient.h"
#include "engine/io/Paths.h"
#include "engine/io/Prefs.h"
#include "engine/platform/Platform.h"
#include "engine/platform/tracker/AudienceTracker.h"
#include "engine/ui/Text.h"
#include "engine/widgets/InputField.h"
#include "server/ContentServer.h"

namespace {

using Clock = std::chrono::steady_clock;

// Makes a fresh folder per call, so no earlier hits or settings are found in it. mkdtemp writes
// the unique name over the X's in place, hence the writable string.
std::filesystem::path ScratchDir(const char* name) {
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(name) + ".XXXXXX")).string();
    if (!mkdtemp(pattern.data())) std::abort();
    return pattern;
}

// The content service with its data in the scratch folder; false (and the benchmark skipped) when it
// does not start.
bool StartService(ovf::server::ContentServer& server, const std::filesystem::path& data, benchmark::State& state) {
    ovf::server::ContentServerOptions options;
    options.dataDir = data / "service";
    if (server.Start(options)) return true;
    state.SkipWithError("the content service did not start");
    return false;
}

// Runs without the app or its frame loop: the tracker gets its own store and client, so the loop
// below decides when Poll runs, and the connections counter covers just these hits.
void BM_TrackerHitMainThread(benchmark::State& state) {
    const auto data = ScratchDir("ovf-tracker-bench");
    ovf::server::ContentServer server;
    if (!StartService(server, data, state)) return;
    engine::Prefs prefs((data / "prefs.sqlite").string());
    engine::HttpClient client;
    engine::AudienceTracker::Options trackerOptions;
    trackerOptions.collectorUrl = server.BaseAddress() + "/collect";
    trackerOptions.store = &prefs;
    trackerOptions.client = &client;
    // The tracker's time stands still at zero, so no hit differs from another through its clock.
    trackerOptions.now = [] { return 0.0; };
    engine::AudienceTracker tracker(std::move(trackerOptions));
    const engine::AudienceTracker::Fields fields = {
        {"kind", "view"},        {"site", "100100"},        {"level2", "43"},       {"chapter1", "recept"},
        {"chapter2", ""},        {"chapter3", ""},          {"page", "appeltaart_met_kaneel"},
        {"platform", "[app]"},   {"broadcaster", "[qam]"},  {"program", "[ovenfeest]"},
        {"level2type", "[standalone]"}, {"eventtype", "[index]"}, {"mediatype", "[general]"}};
    Clock::duration sending{};
    for (auto _ : state) {
        // Starts at zero for each hit. The first stretch is Send; every round below adds one Poll,
        // and the clock restarts after Wait, so waiting stays out. With Send at 40 us and two
        // polls of 10 us, the iteration reports 60 us.
        Clock::duration mainThread{};
        auto start = Clock::now();
        tracker.Send(fields);
        mainThread += Clock::now() - start;
        sending += Clock::now() - start;
        while (tracker.inFlightCount() > 0) {
            client.Wait(5);
            start = Clock::now();
            client.Poll();
            mainThread += Clock::now() - start;
        }
        state.SetIterationTime(std::chrono::duration<double>(mainThread).count());
    }
    // A total over the whole run, not a mean: 1 would mean that the 500 hits shared one
    // connection.
    state.counters["connections"] = static_cast<double>(client.connectionsOpened());
    state.counters["send_us"] = std::chrono::duration<double, std::micro>(sending).count() / state.iterations();
    // The loop above ends when nothing is in flight, which does not yet say that the collector
    // took the hits; a queued one marks the run as failed.
    if (tracker.queuedCount() > 0) state.SkipWithError("hits were queued: the collector did not take them");
    server.Stop();
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_TrackerHitMainThread)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(500);

void BM_TrackedClickTapToHit(benchmark::State& state) {
    const auto data = ScratchDir("ovf-tracker-tap-bench");
    engine::Paths::SetDataDir((data / "app").string());
    engine::Platform::SetReachabilityOverride(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    ovf::server::ContentServer server;
    if (!StartService(server, data, state)) return;
    ovf::Settings::UseContentService(server.BaseAddress());
    {
        // The app lives in this inner block, so it is torn down before the service stops and the
        // data folder goes.
        ovf::AppRuntime app(ovf::AppRuntime::Options{});
        if (!app.LoadMainScene()) {
            state.SkipWithError("the start-up scene did not load");
            return;
        }
        // Until the home screen stands and takes input.
        for (int i = 0; i < 1500; ++i) {
            app.loop().Step(1.0 / 60);
            engine::HttpClient::Instance().Wait(2);
            auto* canvas = ovf::ViewsManager::Instance()->currentViewsCanvas();
            auto* view = ovf::ViewsManager::Instance()->currentView();
            // Rounds 0 to 120 cannot end the loop, so at least 122 frames, about two seconds of
            // app time, are stepped. If the screen never gets ready, the loop runs out after 1500.
            if (i > 120 && view && view->element().activeInHierarchy() && canvas && canvas->isInteractable()) break;
        }
        engine::Element* screen = ovf::ResourcesManager::Instance()->GetResourceInstance(ovf::AtTrackerView::RESOURCE_PATH);
        screen->SetParent(&ovf::ViewsManager::Instance()->currentViewsCanvas()->element());
        screen->Find("Content/Level2InputField")->GetComponent<engine::InputField>()->text("43");
        screen->Find("Content/PageInputField")->GetComponent<engine::InputField>()->text("recept_delen");
        app.loop().Step(1.0 / 60);
        // The tracker behind the app's handler, needed for its counts. The reference cast throws
        // if the handler is of another type.
        auto& tracker = *dynamic_cast<ovf::DesktopAtTracker&>(*ovf::AtTrackerManager::Instance()->handler()).backend();
        engine::Driver driver(app.loop(), app.input(), &app.renderer());
        // Read after SetParent, as the path depends on where the screen hangs.
        const std::string button = screen->path() + "/Buttons/TrackClickButton";
        for (auto _ : state) {
            driver.Tap(button);  // the tap's own frames send the hit
            // Waits on the client between frames; if the tap's own frames already finished the
            // hit, no round is run.
            while (tracker.inFlightCount() > 0) {
                engine::HttpClient::Instance().Wait(1);
                app.loop().Step(1.0 / 60);
            }
        }
        if (tracker.queuedCount() > 0) state.SkipWithError("hits were queued: the collector did not take them");
    }
    server.Stop();
    // Undoes the override set above, which would otherwise outlast this benchmark.
    engine::Platform::SetReachabilityOverride(std::nullopt);
    std::filesystem::remove_all(data);
}
// No manual time here: the tap's frames and the waits all count, unlike in the hit benchmark.
BENCHMARK(BM_TrackedClickTapToHit)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace

BENCHMARK_MAIN();
