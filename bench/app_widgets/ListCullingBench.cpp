// Scrolling a list of 1,000 recipe-card-sized entries, drawn headless at 414 × 736 units on a scale-2
// screen: the cost of a frame in which the list moved, with the list culled by ScrollRectOcclusion and
// with every entry left active.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/launch/AppRuntime.h"
#include "app/widgets/ScrollRectOcclusion.h"
#include "engine/automation/HeadlessRuntime.h"
#include "engine/layout/LayoutTemplate.h"
#include "engine/ui/Fitters.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/widgets/ScrollRect.h"

namespace ovf {
namespace {

constexpr int ENTRIES = 1000;
constexpr float STEP = 7;  // units a frame: a steady swipe

struct CardList {
    engine::HeadlessRuntime runtime{828, 1472, 414};
    engine::RectTransform* content = nullptr;
    ScrollRectOcclusion* occlusion = nullptr;
    float offset = 0;
    float direction = 1;

    explicit CardList(bool culled) {
        RegisterAppComponents();
        engine::Element* list = runtime.canvas()->CreateChild("List");
        auto* listRect = list->AddComponent<engine::RectTransform>();
        listRect->anchorMin({0, 0});
        listRect->anchorMax({1, 1});
        listRect->sizeDelta({0, 0});
        list->AddComponent<engine::Image>()->color(engine::Color::Bytes(0xFB, 0xF4, 0xEA));
        list->AddComponent<engine::RectMask2D>();
        auto* scroll = list->AddComponent<engine::ScrollRect>();
        scroll->horizontal(false);
        scroll->inertia(false);
        engine::Element* contentElement = list->CreateChild("ScrollContent");
        content = contentElement->AddComponent<engine::RectTransform>();
        content->anchorMin({0, 1});
        content->anchorMax({1, 1});
        content->pivot({0.5f, 1});
        content->sizeDelta({0, 0});
        auto* column = contentElement->AddComponent<engine::VerticalLayoutGroup>();
        column->padding({16, 16, 16, 16});
        column->spacing(16);
        column->childControlHeight(true);
        column->childControlWidth(true);
        column->childForceExpandHeight(false);
        contentElement->AddComponent<engine::ContentSizeFitter>()->verticalFit(engine::ContentSizeFitter::FitMode::PreferredSize);
        scroll->content(content);

        engine::Element* header = contentElement->CreateChild("Header");
        header->AddComponent<engine::RectTransform>();
        header->AddComponent<engine::LayoutElement>()->preferredHeight(60);
        if (culled) {
            occlusion = list->AddComponent<ScrollRectOcclusion>();
            occlusion->Prepare();
        }
        auto card = engine::LayoutTemplate::FromFile(std::string(OVF_SOURCE_DIR) + "/bench/app_widgets/CullingCard.xml");
        for (int i = 0; i < ENTRIES; ++i) {
            engine::Element* entry = card->Instantiate(runtime.scene());
            entry->SetParent(contentElement);
            if (occlusion) occlusion->AddItem(entry->GetComponent<engine::RectTransform>());
        }
        if (occlusion) occlusion->Refresh();
        for (int i = 0; i < 3; ++i) runtime.loop().Step(1.0 / 60);
    }

    // One frame of a swipe through the first two hundred cards and back.
    void ScrollFrame() {
        offset += direction * STEP;
        if (offset > 200 * 436 || offset < 0) direction = -direction;
        content->anchoredPosition({0, offset});
        runtime.loop().Step(1.0 / 60);
    }
};

void BM_ScrollCulledList(benchmark::State& state) {
    CardList list(true);
    for (auto _ : state) list.ScrollFrame();
}

void BM_ScrollUnculledList(benchmark::State& state) {
    CardList list(false);
    for (auto _ : state) list.ScrollFrame();
}

// The renderer draws large areas on helper threads: the CPU column counts the whole process, so that
// on a busy machine it tells the frame's work apart from the time spent waiting for a core.
BENCHMARK(BM_ScrollCulledList)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();
BENCHMARK(BM_ScrollUnculledList)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

}  // namespace
}  // namespace ovf

BENCHMARK_MAIN();
