#include "app/launch/RunApp.h"

#include <CLI/CLI.hpp>
#include <spdlog/spdlog.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>

#include "app/core/ConfigurationOptions.h"
#include "app/core/Settings.h"
#include "app/launch/AppRuntime.h"
#include "app/ui/ViewsManager.h"
#include "engine/automation/Driver.h"
#include "engine/automation/Script.h"
#include "engine/io/HttpClient.h"
#include "engine/io/Log.h"
#include "engine/io/Paths.h"
#include "engine/io/Prefs.h"
#include "engine/layout/LayoutPreview.h"
#include "engine/loop/Application.h"
#include "engine/platform/QuitSignals.h"
#include "engine/platform/UserFolders.h"
#include "server/ContentServer.h"

namespace ovf {

namespace {

// How long a scripted frame waits for the network at most; a loopback answer comes much sooner.
constexpr int kNetworkWaitPerFrameMs = 50;

struct CommandLine {
    bool demo = false;
    bool headless = false;
    std::string script;
    std::string out;
    std::string dataDir;
    std::string layoutPreview;
    std::string size = "414x736";
    float scale = 1;
    std::string logLevel = "info";
    std::string minVersion;
    bool printConfig = false;
    ConfigurationOptions configuration;
};

bool ParseSize(const std::string& text, int& width, int& height) {
    return std::sscanf(text.c_str(), "%dx%d", &width, &height) == 2 && width > 0 && height > 0;
}

// The demo's content service runs in this process on a free loopback port; its data lives in the
// app's data folder so votes and ratings persist between demo runs like a real service's would.
// Every address and credential of the app points at it: a configuration file's user, password and
// player key belong to another service.
std::unique_ptr<server::ContentServer> StartDemoService(const CommandLine& cl) {
    auto service = std::make_unique<server::ContentServer>();
    server::ContentServerOptions options;
    options.dataDir = std::filesystem::path(engine::Paths::persistentDataPath()) / "demo-service";
    options.minVersion = cl.minVersion;
    // The newest article and video appear a few seconds after the start, so that the demo shows the
    // new marks and badges even on its first run.
    options.newestPagesAfterStart = std::chrono::seconds(5);
    std::error_code ec;
    std::filesystem::create_directories(options.dataDir, ec);
    std::string error;
    if (!service->Start(options, &error)) {
        engine::log::Error("The demo's content service could not start: {}", error);
        return nullptr;
    }
    for (const std::string& problem : service->CatalogueProblems()) engine::log::Warn("Demo catalogue: {}", problem);
    engine::log::Info("Demo content service at {}", service->BaseAddress());
    Settings::UseContentService(service->BaseAddress());
    Settings::UseContentServiceCredentials(options.user, options.password, options.apiKey);
    return service;
}

// The demo's gallery: a pictures folder of its own with a few of the catalogue's bakes, so there is a
// photo to choose and frame. A scripted run always uses it (its steps must not depend on the
// machine's own pictures); a person's run only when the machine has no pictures folder.
void UseDemoPictures(bool scripted) {
    std::error_code ec;
    if (!scripted && std::filesystem::is_directory(engine::UserFolders::Pictures(), ec)) return;
    const std::filesystem::path folder = std::filesystem::path(engine::Paths::persistentDataPath()) / "demo-pictures";
    std::filesystem::create_directories(folder, ec);
    for (const char* name : {"appeltaart-met-kaneelkruim.jpg", "cupcakes-met-botercreme.jpg", "kerststol.jpg"})
        std::filesystem::copy_file(server::DefaultMediaDir() / "pictures" / "recipes" / name, folder / name,
                                   std::filesystem::copy_options::skip_existing, ec);
    setenv("XDG_PICTURES_DIR", folder.c_str(), 1);
}

// The loop has ended (the window closed, the close question confirmed, a quit signal, the script's
// last step): as a phone does before it stops an app, the components hear that the app pauses, so
// they keep what they hold (running timers and their notices), and the store folds its log back.
void EndRun(AppRuntime& runtime) {
    if (!runtime.loop().applicationPaused()) runtime.loop().SetApplicationPaused(true);
    engine::Prefs::Instance().Save();
}

// 0, or 128 + the signal's number when SIGINT or SIGTERM ended the run.
int ExitStatus(int status) {
    const int signal = engine::QuitSignals::Received();
    if (signal == 0) return status;
    engine::log::Info("Ended by signal {}", signal);
    return engine::QuitSignals::ExitStatus(signal);
}

}  // namespace

int RunApp(int argc, char** argv) {
    const auto started = std::chrono::steady_clock::now();
    // First of all, so that no library puts handlers of its own in their place.
    const engine::QuitSignals::InstalledForRun quitSignals;
    CommandLine cl;
    CLI::App app{"Ovenfeest, the companion app of the baking programme"};
    app.add_flag("--demo", cl.demo, "Start the built-in content service and point every address at it");
    app.add_flag("--headless", cl.headless, "Run without a display");
    app.add_option("--script", cl.script, "Drive the app with the steps of this file (headless)");
    app.add_option("--out", cl.out, "The script's output folder, or the layout preview's picture");
    app.add_option("--data-dir", cl.dataDir, "Keep the app's files and settings in this folder");
    app.add_option("--layout-preview", cl.layoutPreview, "Draw one template (a resource path or .xml file) to --out");
    auto* sizeOption = app.add_option("--size", cl.size, "The layout preview's or the headless phone's size in canvas units, WxH");
    auto* scaleOption = app.add_option("--scale", cl.scale, "The layout preview's or the headless screen's pixels per canvas unit");
    app.add_option("--log-level", cl.logLevel, "trace, debug, info, warn, error or off");
    app.add_option("--min-version", cl.minVersion, "Demo only: the content service asks for at least this app version");
    app.add_flag("--print-config", cl.printConfig,
                 "Print the configuration in force (file, environment, --set) as a configuration file and exit; "
                 "secrets read ***");
    app.set_version_flag("--version", std::string("ovenfeest ") + OVF_VERSION);
    cl.configuration.AddTo(app);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    }

    spdlog::set_level(spdlog::level::from_str(cl.logLevel));
    if (!cl.dataDir.empty()) engine::Paths::SetDataDir(cl.dataDir);
    StartEarlyWork();

    if (!cl.layoutPreview.empty()) {
        int width = 0, height = 0;
        if (!ParseSize(cl.size, width, height) || cl.out.empty()) {
            std::fprintf(stderr, "--layout-preview needs --size WxH and --out FILE.png\n");
            return 2;
        }
        RegisterAppComponents();
        return engine::RunLayoutPreview(cl.layoutPreview, width, height, cl.scale, cl.out);
    }

    std::vector<std::string> problems;
    ConfigurationSources sources = cl.configuration.Sources(problems);
    LoadedConfiguration loaded = LoadConfiguration(sources);
    for (const std::string& problem : problems) engine::log::Warn("Command line: {}", problem);
    for (const std::string& problem : loaded.problems) engine::log::Warn("Configuration: {}", problem);
    if (cl.printConfig) {
        std::fputs(loaded.configuration.ToToml().c_str(), stdout);
        return 0;
    }
    Settings::Configure(loaded.configuration);

    std::unique_ptr<server::ContentServer> service;
    if (cl.demo) {
        service = StartDemoService(cl);
        if (!service) return 1;
        UseDemoPictures(!cl.script.empty());
    }

    const bool scripted = !cl.script.empty();
    if (scripted && !cl.headless) engine::log::Info("--script runs headless");
    AppRuntime::Options options;
    options.headless = cl.headless || scripted;
    // A script replays exactly on the manual clock; a person uses the real one.
    options.manualClock = scripted;
    // Without a display the phone's screen can be given, to look at a view on another phone.
    if (options.headless && sizeOption->count() > 0) {
        if (!ParseSize(cl.size, options.width, options.height) || options.width > 4096 || options.height > 4096) {
            std::fprintf(stderr, "--size needs WxH, each at most 4096\n");
            return 2;
        }
    }
    if (options.headless && scaleOption->count() > 0) {
        if (!(cl.scale > 0 && cl.scale <= 4)) {
            std::fprintf(stderr, "--scale needs a number above 0, at most 4\n");
            return 2;
        }
        options.pixelsPerPoint = cl.scale;
    }
    AppRuntime runtime(options);
    if (!runtime.ok()) {
        engine::log::Error("No display could be opened; run with --headless");
        return 1;
    }
    if (!runtime.LoadMainScene()) return 1;
    // A quit signal ends the loop at the next frame, whatever drives it.
    runtime.loop().AddPhaseHook(engine::FramePhase::PreFrame, [&runtime] {
        if (engine::QuitSignals::Received() != 0) runtime.loop().RequestQuit();
    });
    engine::log::Debug("Scene loaded {} ms after start",
                       std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count());

    engine::log::Info("Running; SIGINT or SIGTERM ends the app");
    if (scripted) {
        // On the manual clock a frame takes no time, so a script would race through its waits while
        // an answer is still on the wire. Between frames with requests in flight the loop gives the
        // network a moment, as a phone's frame would: answers arrive after a frame or two of app time.
        runtime.loop().AddPhaseHook(engine::FramePhase::PreFrame, [] {
            engine::HttpClient& http = engine::HttpClient::Instance();
            if (http.activeCount() > 0) http.Wait(kNetworkWaitPerFrameMs);
        });
        engine::Driver driver(runtime.loop(), runtime.input(), &runtime.renderer());
        driver.currentViewResolver([]() -> engine::Element* {
            View* view = ViewsManager::Instance()->currentView();
            return view ? &view->element() : nullptr;
        });
        const int status = engine::RunScriptFile(driver, cl.script, cl.out.empty() ? "." : cl.out);
        EndRun(runtime);
        return ExitStatus(status);
    }
    runtime.loop().Run();
    EndRun(runtime);
    return ExitStatus(0);
}

}  // namespace ovf
