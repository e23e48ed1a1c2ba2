// One run of the home feed in demo mode, headless: from the process's start to the feed drawn with
// every picture of its first screen, then the frames of scrolling the feed and of swiping a row, and
// the peak memory after the whole feed was scrolled through once (every row's pictures fetched).
//
//   bench/ovf_app_feed_run [--scale N] [--height H] [--shots DIR]
//
// --height gives the phone's screen height in points (736 by default, 896 for a tall phone); --shots
// writes a screenshot of the first screen, after the scroll, after the swipe and at the feed's end, for
// looking at.
// "first screen drawn" is the first frame drawn with the feed shown and every picture frame that lies
// on the screen holding its picture (the splash may still be fading). The gestures are a finger
// flicking the feed up by 360 canvas units and one swiping a row 200 units to the left, each followed
// until the feed or the row has come to rest; the times are those of the frames in between, every one
// of which changes the screen.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/launch/AppRuntime.h"
#include "app/screens/MainMenuView.h"
#include "app/screens/MoreFoodItem.h"
#include "app/screens/Pictures.h"
#include "app/ui/ViewsCanvas.h"
#include "app/ui/ViewsManager.h"
#include "bench/app_startup/RunMeasures.h"
#include "engine/automation/Driver.h"
#include "engine/io/HttpClient.h"
#include "engine/ui/RectTransform.h"
#include "engine/widgets/ScrollRect.h"

using namespace ovf::bench;

namespace {

using Clock = std::chrono::steady_clock;

bool OnScreen(const engine::Element& element, const engine::Rect& screen) {
    if (!element.activeInHierarchy()) return false;
    auto* rect = element.GetComponent<engine::RectTransform>();
    if (rect == nullptr) return false;
    const engine::Rect r = rect->worldRect();
    return r.xMax() > screen.x && r.x < screen.xMax() && r.yMax() > screen.y && r.y < screen.yMax();
}

// Every picture frame on the screen that has a picture to show shows it.
bool FirstScreenPicturesIn(ovf::MainMenuView& feed) {
    const engine::Rect screen = feed.scrollRect()->viewport()->worldRect();
    auto waiting = [&](const engine::Element& item, const std::string& url, engine::Image* image,
                       const std::shared_ptr<engine::Sprite>& placeholder) {
        return !url.empty() && OnScreen(item, screen) && image && image->sprite() == placeholder;
    };
    if (ovf::PageBasicsItem* page = feed.pageBasicsItem(); page && page->page())
        if (waiting(page->element(), ovf::pictures::ImageUrl(page->page()->image),
                    page->element().Find("TopPanel/CenterPanel/ImageHolder/Image")->GetComponent<engine::Image>(), page->defaultSprite))
            return false;
    if (ovf::BasicRecipeItem* card = feed.highlightedRecipe(); card && card->recipe())
        if (waiting(card->element(), ovf::pictures::FirstImageUrl(*card->recipe()), card->recipeImage(), card->defaultSprite))
            return false;
    for (const auto& row : feed.moreFoodItem()->mixedContentItems())
        for (const auto& tile : row->mixedContentItems())
            if (waiting(tile->element(), ovf::pictures::ImageUrl(tile->content()->image), tile->contentImage(), tile->defaultSprite))
                return false;
    for (const auto& row : feed.moreFoodItem()->moreFoodCategoryItems())
        for (const auto& tile : row->moreFoodRecipeItems())
            if (waiting(tile->element(), ovf::pictures::FirstImageUrl(*tile->recipe()), tile->recipeImage(), tile->defaultSprite))
                return false;
    return true;
}

struct Run {
    ovf::AppRuntime& app;

    double StepTimed() { return ovf::bench::StepFrame(app); }

    // A finger drags from the element's centre by (dx, dy) canvas units in ten frames, then the frames
    // until `resting` holds; the times of all of them.
    std::vector<double> Gesture(engine::Element& element, engine::Vector2 by, const std::function<bool()>& resting) {
        auto* rect = element.GetComponent<engine::RectTransform>();
        const engine::Vector2 from = rect->worldRect().center();
        const float scale = rect->worldRect().width / rect->rect().width;
        const engine::Vector2 move{by.x * scale, by.y * scale};
        std::vector<double> frames;
        app.input().Queue({engine::InputEvent::Kind::PointerDown, 0, from});
        frames.push_back(StepTimed());
        for (int i = 1; i <= 10; ++i) {
            app.input().Queue({engine::InputEvent::Kind::PointerMove, 0, from + move * (static_cast<float>(i) / 10)});
            frames.push_back(StepTimed());
        }
        app.input().Queue({engine::InputEvent::Kind::PointerUp, 0, from + move});
        frames.push_back(StepTimed());
        for (int i = 0; i < 240 && !resting(); ++i) frames.push_back(StepTimed());
        return frames;
    }
};

void Report(const char* name, const std::vector<double>& frames) {
    std::printf("%-18s %4zu frames, p50 %.2f ms, p99 %.2f ms, max %.2f ms\n", name, frames.size(),
                Percentile(frames, 0.5) * 1000, Percentile(frames, 0.99) * 1000, Percentile(frames, 1.0) * 1000);
}

}  // namespace

int main(int argc, char** argv) {
    const auto mainEntered = Clock::now();
    const double beforeMain = SecondsSinceProcessStart();
    auto since = [&](Clock::time_point t) { return std::chrono::duration<double>(t - mainEntered).count() + beforeMain; };

    const auto dir = std::filesystem::temp_directory_path() / ("ovf-feed-" + std::to_string(getpid()));
    ovf::server::ContentServer service;
    if (!StartDemoService(service, dir)) return 1;

    double firstScreen = -1;
    std::vector<double> scrollFrames, swipeFrames;
    {
        ovf::AppRuntime::Options runtimeOptions;
        std::string shots;
        for (int i = 1; i + 1 < argc; ++i) {
            const std::string option = argv[i];
            if (option == "--scale") runtimeOptions.pixelsPerPoint = std::stof(argv[++i]);
            else if (option == "--height") runtimeOptions.height = std::stoi(argv[++i]);
            else if (option == "--shots") shots = argv[++i];
        }
        ovf::AppRuntime app(runtimeOptions);
        if (!app.LoadMainScene()) return 1;
        Run run{app};
        auto shoot = [&](const char* name) {
            if (shots.empty()) return;
            engine::Driver driver(app.loop(), app.input(), &app.renderer());
            driver.outputFolder(shots);
            driver.Screenshot(name);
        };

        engine::Element* menu = app.scene().Find("UIRoot/ViewsCanvasPortrait/ViewsContainer/MainMenuView");
        auto* feed = menu ? menu->GetComponent<ovf::MainMenuView>() : nullptr;
        bool shown = false;
        for (int frame = 0; frame < 2000 && !shown; ++frame) {
            run.StepTimed();
            if (firstScreen < 0 && feed->filled() && menu->activeInHierarchy() && FirstScreenPicturesIn(*feed))
                firstScreen = since(Clock::now());
            shown = firstScreen >= 0 && ovf::ViewsManager::Instance()->currentViewsCanvas()->isInteractable();
        }
        if (firstScreen < 0) {
            std::fprintf(stderr, "the home feed's first screen never stood complete\n");
            return 1;
        }
        app.loop().RunFrames(30, 1.0 / 60);
        shoot("feed-first-screen");

        engine::ScrollRect& scroll = *feed->scrollRect();
        scrollFrames = run.Gesture(scroll.element(), {0, 360}, [&] { return scroll.velocity() == engine::Vector2{}; });
        for (int i = 0; i < 60; ++i) run.StepTimed();  // the pictures that came into view arrive
        shoot("feed-scrolled");

        const engine::Rect screen = scroll.viewport()->worldRect();
        for (const auto& row : feed->moreFoodItem()->moreFoodCategoryItems()) {
            engine::Element* panel = row->element().Find("BottomPanel");
            const engine::Vector2 centre = panel->GetComponent<engine::RectTransform>()->worldRect().center();
            if (centre.y < screen.y + 40 || centre.y > screen.yMax() - 40) continue;
            engine::RectTransform* content = row->scrollRectNested()->content();
            float last = content->anchoredPosition().x + 1;
            swipeFrames = run.Gesture(*panel, {-200, 0}, [&] {
                const float x = content->anchoredPosition().x;
                const bool still = x == last;
                last = x;
                return still;
            });
            for (int i = 0; i < 30; ++i) run.StepTimed();
            shoot("feed-row-swiped");
            break;
        }

        // Down the whole feed, a screen at a time, with every row's pictures fetched on the way.
        for (int step = 25; step >= 0; --step) {
            scroll.verticalNormalizedPosition(static_cast<float>(step) / 25);
            for (int i = 0; i < 6; ++i) run.StepTimed();
        }
        for (int i = 0; i < 120 && engine::HttpClient::Instance().activeCount() > 0; ++i) run.StepTimed();
        shoot("feed-bottom");
    }
    service.Stop();
    std::filesystem::remove_all(dir);
    std::printf("first screen drawn %7.1f ms (every picture on it in place)\n", firstScreen * 1000);
    Report("scrolling the feed", scrollFrames);
    Report("swiping a row", swipeFrames);
    std::printf("peak memory        %7.1f MB (after the whole feed)\n", PeakMegabytes());
    std::fflush(stdout);
    return 0;
}
