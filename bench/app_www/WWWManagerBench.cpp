// The content API client end to end on loopback: the home feed from request to event (digest,
// transfer, gate, decoding, normalisation), and the home screen's pictures twice: the first run
// downloads them, the second should find every one in the file cache.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "app/backend/digest/DigestRequest.h"
#include "app/backend/errors/ErrorManager.h"
#include "app/backend/www/WWWManager.h"
#include "app/core/InitLanguagesCommand.h"
#include "app/core/LanguageManager.h"
#include "app/core/Settings.h"
#include "engine/io/HttpClient.h"
#include "engine/io/Paths.h"
#include "engine/loop/Loop.h"
#include "server/ContentServer.h"

namespace {

using namespace ovf;

// mkdtemp overwrites the six X characters in the string's own buffer, so the path returned is that
// of the directory it has just created. A failure aborts, because this runs in Rig's member
// initialisers, which have no result to report it through.
std::filesystem::path ScratchDir(const char* name) {
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(name) + ".XXXXXX")).string();
    if (!mkdtemp(pattern.data())) std::abort();
    return pattern;
}

// The service, the loop and the client, made once for the whole run.
struct Rig {
    std::filesystem::path data = ScratchDir("ovf-www-bench-data");
    std::filesystem::path serverData = ScratchDir("ovf-www-bench-server");
    server::ContentServer server;
    engine::Loop loop{std::make_shared<engine::ManualClock>()};
    WWWManager* www = nullptr;
    // Counts texture requests as they are sent, over the life of the rig; callers compare two
    // readings instead of resetting it.
    long downloads = 0;
    bool ok = false;

    Rig() {
        engine::Paths::SetDataDir(data.string());
        server::ContentServerOptions options;
        options.dataDir = serverData;
        if (!server.Start(options)) return;
        // The address is read after Start has succeeded, and the settings point to it before the
        // client is initialised and asks for anything.
        Settings::UseContentService(server.BaseAddress());
        LanguageManager::Instance()->Init();
        InitLanguagesCommand::Execute();
        LanguageManager::Instance()->SetCurrentLanguage("Dutch", true);
        ErrorManager::Instance()->Init();
        www = WWWManager::Instance();
        www->Init();
        // Puts a counter in front of the shared HTTP client. A picture that is answered without a
        // texture request leaves the count unchanged, which is how the benchmark tells cached
        // pictures from downloaded ones.
        DigestRequest::SetSender([this](std::shared_ptr<engine::HttpRequest> request) {
            if (request->isTextureRequest()) ++downloads;
            return engine::HttpClient::Instance().Send(std::move(request));
        });
        ok = true;
    }
    // The sender is replaced first because the installed one holds a pointer to this rig. The
    // server stops before its data directory is deleted, and the error_code overloads keep a
    // failed removal from throwing out of the destructor.
    ~Rig() {
        DigestRequest::SetSender({});
        server.Stop();
        std::error_code ignored;
        std::filesystem::remove_all(data, ignored);
        std::filesystem::remove_all(serverData, ignored);
    }

    // Steps the loop before each test, so even a condition that already holds costs one frame. The
    // wait lets the client's transfers progress between frames, and the frame limit turns an
    // answer that never comes into false instead of a hang.
    bool RunUntil(const std::function<bool()>& condition) {
        for (int frame = 0; frame < 100000; ++frame) {
            loop.Step(1.0 / 60);
            if (condition()) return true;
            engine::HttpClient::Instance().Wait(1);
        }
        return false;
    }

    // Subscribes before asking, so the answer cannot be announced unheard. The handler refers to a
    // local counter and must be removed on the timeout path too, which is why the result is kept
    // until after the removal.
    bool Home() {
        int received = 0;
        auto token = www->OnHomeDataReceived.Add([&] { ++received; });
        www->GetHomeData();
        const bool done = RunUntil([&] { return received > 0; });
        www->OnHomeDataReceived.Remove(token);
        return done;
    }

    // Every picture the home feed shows.
    std::set<std::string> HomePictures() const {
        // Call this only after Home has succeeded: the lists below are dereferenced untested, and
        // only the images themselves may be null or without an address. The set keeps a picture
        // used in several places once, which Pictures relies on when it compares sizes.
        std::set<std::string> urls;
        auto add = [&](const Ref<ImageData>& image) {
            if (image && !image->url.empty()) urls.insert(image->url);
        };
        add(www->highlightedPage()->image);
        for (const auto& image : *www->highlightedRecipe()->images) add(image);
        for (const auto& answer : *www->poll()->answers) add(answer->image);
        for (const auto& row : *www->categorizedRecipes())
            for (const auto& recipe : *row->recipes)
                for (const auto& image : *recipe->images) add(image);
        for (const auto& lint : *www->mixedContentLints())
            for (const auto& item : *lint->items) add(item->image);
        for (const auto& candidate : *www->candidates()) add(candidate->image);
        return urls;
    }

    // Asks for every picture and runs until each one was announced; false if one never came.
    bool Pictures(const std::set<std::string>& urls) {
        std::set<std::string> arrived;
        auto token = www->OnImageReceived.Add(
            [&](const std::string& url, const std::shared_ptr<engine::Sprite>&) { arrived.insert(url); });
        for (const auto& url : urls) www->GetImage(url, false, true);
        // Also stops once no request is active, so a failed download ends the wait early. That
        // alone is not success: with 30 addresses and 29 arrivals the wait ends, but the size
        // comparison below returns false.
        const bool done = RunUntil([&] {
            return arrived.size() == urls.size() || engine::HttpClient::Instance().activeCount() == 0;
        });
        www->OnImageReceived.Remove(token);
        return done && arrived.size() == urls.size();
    }
};

// Built on the first call, so both benchmarks share one service and one initialised client, and
// destroyed at normal program exit.
Rig& TheRig() {
    static Rig rig;
    return rig;
}

void BM_GetHomeDataEndToEnd(benchmark::State& state) {
    Rig& rig = TheRig();
    if (!rig.ok || !rig.Home()) {  // the first request also answers the challenge
        state.SkipWithError("no content service");
        return;
    }
    for (auto _ : state) {
        if (!rig.Home()) state.SkipWithError("no home answer");
    }
}
// Real time is used because much of a request is spent waiting, which the main thread's CPU time
// would miss.
BENCHMARK(BM_GetHomeDataEndToEnd)->Unit(benchmark::kMillisecond)->UseRealTime();

// The first iteration downloads; the counters report the downloads of the first run and of every
// later run of the same screen, which should all come from the cache.
void BM_HomeScreenPictures(benchmark::State& state) {
    Rig& rig = TheRig();
    if (!rig.ok || !rig.Home()) {
        state.SkipWithError("no content service");
        return;
    }
    const auto urls = rig.HomePictures();
    // The library may call this function several times with different iteration counts, and the
    // rig outlives each call. Deleting the files makes the pass below start without those an
    // earlier call left.
    for (const auto& url : urls) {
        std::error_code ignored;
        std::filesystem::remove(WWWManager::ImageCachePath(url), ignored);
    }
    const long before = rig.downloads;
    const auto start = std::chrono::steady_clock::now();
    // This pass runs before the timed loop, so its duration appears only in the first_run_ms
    // counter and not in the benchmark's own time.
    if (!rig.Pictures(urls)) state.SkipWithError("a picture did not arrive");
    const double firstMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const long firstDownloads = rig.downloads - before;

    long laterDownloads = 0;
    long runs = 0;
    for (auto _ : state) {
        const long at = rig.downloads;
        if (!rig.Pictures(urls)) state.SkipWithError("a cached picture did not arrive");
        laterDownloads += rig.downloads - at;
        ++runs;
    }
    state.counters["pictures"] = static_cast<double>(urls.size());
    state.counters["first_run_downloads"] = static_cast<double>(firstDownloads);
    state.counters["first_run_ms"] = firstMs;
    // An average per timed pass: 10 downloads over 5 runs give 2, while a fully cached screen
    // gives 0. The test avoids dividing by zero when no pass ran.
    state.counters["cached_run_downloads"] = runs ? static_cast<double>(laterDownloads) / runs : 0;
}
BENCHMARK(BM_HomeScreenPictures)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
