// One run of opening recipes in demo mode, headless, against the built-in content service on loopback:
// for each opening, the time from the tap's handler to the end of the first frame that draws the
// filled details view, and from the recipe's answer (its arrival event) to that same frame; then the
// step parsing of the catalogue's longest recipe (markup cleanup and duration finding of every part).
//
//   bench/ovf_app_details_run [--scale N] [--rounds N]
//
// The recipes are the longest of the catalogue (1003), one by a baker (1001) and one from a book (1005),
// opened in turn from the home feed and left again; the first opening of a run, with its templates
// and glyphs still cold, is reported apart.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/backend/www/WWWManager.h"
#include "app/launch/AppRuntime.h"
#include "app/screens/RecipeDetailsView.h"
#include "app/screens/ScreenNavigation.h"
#include "app/screens/StepDurations.h"
#include "app/screens/StepMarkup.h"
#include "app/ui/ViewsManager.h"
#include "bench/app_startup/RunMeasures.h"
#include "server/Json.h"

using namespace ovf::bench;

namespace {

using Clock = std::chrono::steady_clock;
constexpr int LONGEST_RECIPE = 1003;

// The parts' preparations of a catalogue recipe, as the content service serves them.
std::vector<std::string> Preparations(int uid) {
    std::ifstream in(std::filesystem::path(OVF_SOURCE_DIR) / "content" / "recipes" / (std::to_string(uid) + ".json"));
    std::stringstream text;
    text << in.rdbuf();
    std::vector<std::string> preparations;
    auto json = ovf::server::Json::Parse(text.str());
    if (!json) return preparations;
    if (const ovf::server::Json* parts = json->Find("parts"))
        for (const ovf::server::Json& part : parts->Items())
            if (const ovf::server::Json* preparation = part.Find("preparation"); preparation && preparation->IsString())
                preparations.push_back(preparation->AsString());
    return preparations;
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 10;
    ovf::AppRuntime::Options options;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string(argv[i]) == "--scale") options.pixelsPerPoint = std::stof(argv[++i]);
        else if (std::string(argv[i]) == "--rounds") rounds = std::max(1, std::stoi(argv[++i]));
    }
    const auto dir = std::filesystem::temp_directory_path() / ("ovf-details-" + std::to_string(getpid()));
    ovf::server::ContentServer service;
    if (!StartDemoService(service, dir)) return 1;
    std::vector<double> fromTap, fromAnswer, drawingFrame;
    double firstFromTap = 0, firstFromAnswer = 0;
    {
        ovf::AppRuntime app(options);
        if (!app.LoadMainScene()) return 1;
        if (!RunFramesUntil(app, [] { return ViewShown(ovf::View::MAIN_MENU_VIEW); })) return 1;
        auto* details = app.scene()
                            .Find("UIRoot/ViewsCanvasPortrait/ViewsContainer/RecipeDetailsView")
                            ->GetComponent<ovf::RecipeDetailsView>();
        // Subscribed before the view, so raised before the view's own handler fills it.
        Clock::time_point answered;
        ovf::WWWManager::Instance()->OnRecipeDetailsReceived.Add([&answered] { answered = Clock::now(); });
        bool first = true;
        for (int round = 0; round < rounds; ++round)
            for (int uid : {LONGEST_RECIPE, 1001, 1005}) {
                const auto tapped = Clock::now();
                ovf::ScreenNavigation::OpenRecipe(uid);
                // The frame that draws the view filled: its handler ran and the view takes part in drawing.
                double lastFrameSeconds = 0;
                for (int frame = 0; !(details->filled() && details->element().activeInHierarchy()); ++frame) {
                    if (frame == 2000) return 1;
                    lastFrameSeconds = StepFrame(app);
                }
                const auto drawn = Clock::now();
                const double tap = std::chrono::duration<double>(drawn - tapped).count();
                const double answer = std::chrono::duration<double>(drawn - answered).count();
                if (first) {
                    firstFromTap = tap;
                    firstFromAnswer = answer;
                    first = false;
                } else {
                    fromTap.push_back(tap);
                    fromAnswer.push_back(answer);
                    drawingFrame.push_back(lastFrameSeconds);
                }
                if (!RunFramesUntil(app, [] { return ViewShown(ovf::View::RECIPE_DETAILS_VIEW); })) return 1;
                ovf::ViewsManager::Instance()->ShowView(ovf::View::MAIN_MENU_VIEW, false);
                if (!RunFramesUntil(app, [] { return ViewShown(ovf::View::MAIN_MENU_VIEW); })) return 1;
            }
    }
    service.Stop();
    std::filesystem::remove_all(dir);

    // Step parsing of the longest recipe, as the instructions build it: the markup, then each step's
    // durations.
    const std::vector<std::string> preparations = Preparations(LONGEST_RECIPE);
    const int repeats = 20000;
    std::size_t found = 0;
    const auto parseStart = Clock::now();
    for (int i = 0; i < repeats; ++i)
        for (const std::string& preparation : preparations)
            for (const std::string& step : ovf::step_markup::ParsePreparationSteps(preparation))
                found += ovf::step_durations::FindDurations(step).size();
    const double perRecipe = std::chrono::duration<double>(Clock::now() - parseStart).count() / repeats;

    std::printf("first opening: tap to drawn view %.1f ms, answer to drawn view %.1f ms\n", firstFromTap * 1000,
                firstFromAnswer * 1000);
    std::printf("tap to drawn view:    median %.1f ms, max %.1f ms (%zu openings)\n", Percentile(fromTap, 0.5) * 1000,
                Percentile(fromTap, 1.0) * 1000, fromTap.size());
    std::printf("answer to drawn view: median %.1f ms, max %.1f ms\n", Percentile(fromAnswer, 0.5) * 1000,
                Percentile(fromAnswer, 1.0) * 1000);
    std::printf("the frame that first draws it: median %.1f ms, max %.1f ms\n", Percentile(drawingFrame, 0.5) * 1000,
                Percentile(drawingFrame, 1.0) * 1000);
    std::printf("step parsing of recipe %d: %.2f us (%zu parts, %zu timers)\n", LONGEST_RECIPE, perRecipe * 1e6,
                preparations.size(), found / repeats);
    std::printf("peak memory %.0f MB\n", PeakMegabytes());
    return 0;
}
