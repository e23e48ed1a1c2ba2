// One run of the article pages in demo mode, headless, against the built-in content service on
// loopback: opening the catalogue's longest article from the tap on its card to the first frame drawn
// with the page (median and largest of several openings, and the part after the page's answer came
// in), and the frames of scrolling down it.
//
//   bench/ovf_app_pages_run [--scale N]
//
// The scroll is a finger moving the page up by 360 units in ten frames, followed for four seconds;
// only the frames in which the page moved are counted.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/backend/www/WWWManager.h"
#include "app/launch/AppRuntime.h"
#include "app/screens/PageDetailsView.h"
#include "app/screens/PagesView.h"
#include "app/ui/ViewsCanvas.h"
#include "app/ui/ViewsManager.h"
#include "bench/app_startup/RunMeasures.h"
#include "engine/io/HttpClient.h"
#include "engine/ui/RectTransform.h"
#include "engine/widgets/ScrollRect.h"

using namespace ovf::bench;

namespace {

using Clock = std::chrono::steady_clock;
constexpr int32_t kLongestArticle = 308;

}  // namespace

int main(int argc, char** argv) {
    const auto dir = std::filesystem::temp_directory_path() / ("ovf-pages-" + std::to_string(getpid()));
    ovf::server::ContentServer service;
    if (!StartDemoService(service, dir)) return 1;
    std::vector<double> toPage, afterAnswer, scrolling;
    std::size_t blocks = 0;
    {
        ovf::AppRuntime::Options options;
        for (int i = 1; i + 1 < argc; ++i)
            if (std::string(argv[i]) == "--scale") options.pixelsPerPoint = std::stof(argv[++i]);
        ovf::AppRuntime app(options);
        if (!app.LoadMainScene()) return 1;
        if (!RunFramesUntil(app, [] { return ViewShown(ovf::View::MAIN_MENU_VIEW); })) return 1;
        const std::string views = "UIRoot/ViewsCanvasPortrait/ViewsContainer/";
        auto* list = app.scene().Find(views + ovf::View::ARTICLES_VIEW)->GetComponent<ovf::PagesView>();
        auto* page = app.scene().Find(views + ovf::View::ARTICLE_DETAILS_VIEW)->GetComponent<ovf::PageDetailsView>();
        ovf::ViewsManager& manager = *ovf::ViewsManager::Instance();
        ovf::WWWManager& www = *ovf::WWWManager::Instance();
        Clock::time_point answered;
        www.OnPageDetailsReceived.Add([&answered] { answered = Clock::now(); });
        manager.SetBackViewForView(ovf::View::ARTICLES_VIEW, ovf::View::MAIN_MENU_VIEW);
        manager.ShowView(ovf::View::ARTICLES_VIEW, true);
        if (!RunFramesUntil(app, [] { return ViewShown(ovf::View::ARTICLES_VIEW); })) return 1;
        for (int round = 0; round < 7; ++round) {
            ovf::PageBasicsItem* card = nullptr;
            for (const auto& handle : list->pagesListItem()->pageBasicsItems())
                if (handle.get() && handle->page()->uid == kLongestArticle) card = handle.get();
            if (card == nullptr) return 1;
            const auto tapped = Clock::now();
            card->HandlePageBasicsItemClicked();
            if (!RunFramesUntil(app, [&] { return page->element().activeInHierarchy(); })) return 1;
            const auto drawn = Clock::now();
            toPage.push_back(std::chrono::duration<double>(drawn - tapped).count());
            afterAnswer.push_back(std::chrono::duration<double>(drawn - answered).count());
            RunFramesUntil(app, [] { return ViewShown(ovf::View::ARTICLE_DETAILS_VIEW); });
            blocks = page->pageContentListItem()->element().childCount();
            if (round + 1 < 7) {
                manager.GoBack();
                if (!RunFramesUntil(app, [] { return ViewShown(ovf::View::ARTICLES_VIEW); })) return 1;
            }
        }

        for (int i = 0; i < 30; ++i) StepFrame(app);
        engine::ScrollRect& scroll = *page->scrollRect();
        Flick(app, scroll, 360, scrolling);
    }
    service.Stop();
    std::filesystem::remove_all(dir);
    std::printf("article %d with %zu blocks\n", kLongestArticle, blocks);
    std::printf("tap to page drawn: median %.1f ms, max %.1f ms; after the answer: median %.1f ms, max %.1f ms (%zu openings)\n",
                Percentile(toPage, 0.5) * 1000, Percentile(toPage, 1.0) * 1000, Percentile(afterAnswer, 0.5) * 1000,
                Percentile(afterAnswer, 1.0) * 1000, toPage.size());
    std::printf("scrolling the page %4zu changed frames, p50 %.2f ms, p99 %.2f ms, max %.2f ms\n", scrolling.size(),
                Percentile(scrolling, 0.5) * 1000, Percentile(scrolling, 0.99) * 1000, Percentile(scrolling, 1.0) * 1000);
    return 0;
}
