// Sharing a framed photo, the whole app headless on a 896 x 414 screen at two pixels per point
// (1792 x 828 pixels) against the content service:
//   BM_PhotoShare: the share button's handler until the framed picture is written as share.jpg and
//     handed to the share sheet (a recording one). The time counted is the main thread's: the handler
//     and every frame stepped meanwhile (the frame drawn without the controls, reading its pixels);
//     the JPEG is encoded on a worker meanwhile, while frames come every 16.7 ms as on a phone.
//     Counters: worst_frame_ms, the longest of those frames; frames, how many; wall_ms, from the tap
//     to the file in place.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

#include "app/core/Settings.h"
#include "app/device/DeviceBridge.h"
#include "app/device/GalleryManager.h"
#include "app/device/PhotoView.h"
#include "app/launch/AppRuntime.h"
#include "app/ui/ViewsManager.h"
#include "engine/io/HttpClient.h"
#include "engine/io/Paths.h"
#include "engine/platform/Platform.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Texture.h"
#include "server/ContentServer.h"

namespace {

using Clock = std::chrono::steady_clock;

class CountingShare : public ovf::IShare {
  public:
    explicit CountingShare(std::shared_ptr<int> count) : count_(std::move(count)) {}
    void ShareText(const std::string&, const std::string&) override {}
    void ShareFile(const std::string&, const std::string&, const std::string&, const std::string&) override { ++*count_; }

  private:
    std::shared_ptr<int> count_;
};

bool Shown(const char* name) {
    auto* canvas = ovf::ViewsManager::Instance()->currentViewsCanvas();
    auto* view = ovf::ViewsManager::Instance()->currentView();
    return view && view->viewName() == name && view->element().activeInHierarchy() && canvas && canvas->isInteractable();
}

void StepUntil(ovf::AppRuntime& app, const std::function<bool()>& done) {
    for (int i = 0; i < 1500 && !done(); ++i) {
        app.loop().Step(1.0 / 60);
        engine::HttpClient::Instance().Wait(2);
    }
}

// A photo-like picture: soft diagonal bands.
std::shared_ptr<engine::Texture> Photo() {
    engine::Bitmap bitmap;
    bitmap.width = 1600;
    bitmap.height = 1200;
    bitmap.rgba.resize(static_cast<std::size_t>(bitmap.width) * bitmap.height * 4);
    for (int y = 0; y < bitmap.height; ++y)
        for (int x = 0; x < bitmap.width; ++x) {
            std::uint8_t* p = &bitmap.rgba[(static_cast<std::size_t>(y) * bitmap.width + x) * 4];
            p[0] = static_cast<std::uint8_t>(150 + (x + y) % 90);
            p[1] = static_cast<std::uint8_t>(110 + (x / 7) % 80);
            p[2] = static_cast<std::uint8_t>(80 + (y / 5) % 60);
            p[3] = 255;
        }
    return engine::Texture::FromBitmap(std::move(bitmap), true);
}

void BM_PhotoShare(benchmark::State& state) {
    std::string pattern = (std::filesystem::temp_directory_path() / "ovf-photo-bench.XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    const std::filesystem::path data = pattern;
    engine::Paths::SetDataDir((data / "app").string());
    engine::Platform::SetReachabilityOverride(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    auto shares = std::make_shared<int>(0);
    ovf::DeviceBridge::SetShareFactory([shares](const std::string&) { return std::make_unique<CountingShare>(shares); });
    ovf::server::ContentServer server;
    ovf::server::ContentServerOptions options;
    options.dataDir = data / "service";
    if (!server.Start(options)) {
        state.SkipWithError("the content service did not start");
        return;
    }
    ovf::Settings::UseContentService(server.BaseAddress());
    {
        ovf::AppRuntime::Options screen;
        screen.width = 414;
        screen.height = 896;
        screen.pixelsPerPoint = 2;
        ovf::AppRuntime app(screen);
        if (!app.LoadMainScene()) {
            state.SkipWithError("the start-up scene did not load");
            return;
        }
        StepUntil(app, [] { return Shown(ovf::View::MAIN_MENU_VIEW); });
        ovf::ViewsManager::Instance()->SetBackViewForView(ovf::View::PHOTO_VIEW, ovf::View::MAIN_MENU_VIEW);
        ovf::ViewsManager::Instance()->ShowView(ovf::View::PHOTO_VIEW, true);
        StepUntil(app, [] { return Shown(ovf::View::PHOTO_VIEW); });
        auto* view = dynamic_cast<ovf::PhotoView*>(ovf::ViewsManager::Instance()->FindView(ovf::View::PHOTO_VIEW));
        ovf::GalleryManager::Instance()->OnGalleryImageReceived.Raise(Photo());
        view->frameButtons().at("01")->HandleFrameButtonClicked();
        for (int i = 0; i < 30; ++i) app.loop().Step(1.0 / 60);

        Clock::duration worst{}, wall{};
        long frameCount = 0;
        for (auto _ : state) {
            const int before = *shares;
            const auto tapped = Clock::now();
            view->HandleShareButtonClicked();
            Clock::duration main = Clock::now() - tapped;
            while (*shares == before) {
                const auto start = Clock::now();
                app.loop().Step(1.0 / 60);
                const auto took = Clock::now() - start;
                main += took;
                worst = std::max(worst, took);
                ++frameCount;
                // Frames come at a phone's pace, so the worker's encoding overlaps a few of them.
                std::this_thread::sleep_until(start + std::chrono::microseconds(16667));
            }
            wall += Clock::now() - tapped;
            state.SetIterationTime(std::chrono::duration<double>(main).count());
            for (int i = 0; i < 3; ++i) app.loop().Step(1.0 / 60);
        }
        state.counters["worst_frame_ms"] = std::chrono::duration<double, std::milli>(worst).count();
        state.counters["frames"] = static_cast<double>(frameCount) / static_cast<double>(state.iterations());
        state.counters["wall_ms"] = std::chrono::duration<double, std::milli>(wall).count() / static_cast<double>(state.iterations());
    }
    ovf::DeviceBridge::SetShareFactory({});
    server.Stop();
    engine::Platform::SetReachabilityOverride(std::nullopt);
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_PhotoShare)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
