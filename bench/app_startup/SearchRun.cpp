// One run of search in demo mode, headless, against the built-in content service on loopback: the
// time from the end of editing the search field to the first frame drawn with result cards (median
// and largest of several searches), and the frames of flicking a list of 200 result cards.
//
//   bench/ovf_app_search_run [--scale N]
//
// The 200 cards are the catalogue's top-rated recipes listed over and over (the catalogue holds fewer),
// in the results view's own list; the flick is a finger moving the list up by 360 units in ten frames,
// followed for four seconds; only the frames in which the list moved are counted.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/backend/www/WWWManager.h"
#include "app/launch/AppRuntime.h"
#include "app/screens/SearchResultsView.h"
#include "app/screens/SearchView.h"
#include "app/ui/ViewsCanvas.h"
#include "app/ui/ViewsManager.h"
#include "bench/app_startup/RunMeasures.h"
#include "engine/io/HttpClient.h"
#include "engine/ui/RectTransform.h"
#include "engine/widgets/ScrollRect.h"

using namespace ovf::bench;

namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

int main(int argc, char** argv) {
    const auto dir = std::filesystem::temp_directory_path() / ("ovf-search-" + std::to_string(getpid()));
    ovf::server::ContentServer service;
    if (!StartDemoService(service, dir)) return 1;
    std::vector<double> toResults, flick;
    {
        ovf::AppRuntime::Options options;
        for (int i = 1; i + 1 < argc; ++i)
            if (std::string(argv[i]) == "--scale") options.pixelsPerPoint = std::stof(argv[++i]);
        ovf::AppRuntime app(options);
        if (!app.LoadMainScene()) return 1;
        if (!RunFramesUntil(app, [] { return ViewShown(ovf::View::MAIN_MENU_VIEW); })) return 1;
        auto* search = app.scene().Find("UIRoot/ViewsCanvasPortrait/ViewsContainer/SearchView")->GetComponent<ovf::SearchView>();
        auto* results =
            app.scene().Find("UIRoot/ViewsCanvasPortrait/ViewsContainer/SearchResultsView")->GetComponent<ovf::SearchResultsView>();
        ovf::ViewsManager& views = *ovf::ViewsManager::Instance();
        for (const char* term : {"boter", "suiker", "taart", "bloem", "ei", "boter", "suiker"}) {
            views.SetBackViewForView(ovf::View::SEARCH_VIEW, ovf::View::MAIN_MENU_VIEW);
            views.ShowView(ovf::View::SEARCH_VIEW, true);
            if (!RunFramesUntil(app, [] { return ViewShown(ovf::View::SEARCH_VIEW); })) return 1;
            const auto edited = Clock::now();
            search->HandleOnInputFieldEndEdit(term);
            if (!RunFramesUntil(app, [&] { return results->element().activeInHierarchy() && !results->basicRecipeListItem()->basicRecipeItems().empty(); }))
                return 1;
            toResults.push_back(std::chrono::duration<double>(Clock::now() - edited).count());
            RunFramesUntil(app, [] { return ViewShown(ovf::View::SEARCH_RESULTS_VIEW); });
        }

        // 200 cards in the results list.
        ovf::BasicRecipesListItem& list = *results->basicRecipeListItem();
        const auto recipes = ovf::WWWManager::Instance()->allSearchResults();
        while (list.basicRecipeItems().size() < 200) {
            auto some = ovf::MakeList<ovf::Ref<ovf::Recipe>>();
            for (const auto& r : *recipes)
                if (list.basicRecipeItems().size() + some->size() < 200) some->push_back(r);
            list.FillWithRecipes(some);
        }
        for (int i = 0; i < 30; ++i) StepFrame(app);
        engine::ScrollRect& scroll = *list.GetComponent<engine::ScrollRect>();
        scroll.verticalNormalizedPosition(0.5f);
        for (int i = 0; i < 30; ++i) StepFrame(app);
        Flick(app, scroll, 360, flick);
        std::printf("cards in the list  %4zu\n", list.basicRecipeItems().size());
    }
    service.Stop();
    std::filesystem::remove_all(dir);
    std::printf("edit end to first results drawn: median %.1f ms, max %.1f ms (%zu searches)\n", Percentile(toResults, 0.5) * 1000,
                Percentile(toResults, 1.0) * 1000, toResults.size());
    std::printf("flicking 200 cards %4zu changed frames, p50 %.2f ms, p99 %.2f ms, max %.2f ms\n", flick.size(), Percentile(flick, 0.5) * 1000,
                Percentile(flick, 0.99) * 1000, Percentile(flick, 1.0) * 1000);
    return 0;
}
