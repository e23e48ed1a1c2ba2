// The cost of a changed frame while a finger drags a long list, and of ray-casting a crowded screen.
#include <benchmark/benchmark.h>

#include "engine/automation/HeadlessRuntime.h"
#include "engine/input/Raycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/ScrollRect.h"

namespace engine {
namespace {

Element* Box(Element* parent, const std::string& name, Vector2 at, Vector2 size) {
    Element* e = parent->CreateChild(name);
    auto* rt = e->AddComponent<RectTransform>();
    rt->anchorMin({0, 0});
    rt->anchorMax({0, 0});
    rt->pivot({0, 0});
    rt->anchoredPosition(at);
    rt->sizeDelta(size);
    return e;
}

// A full-screen list of `count` rows (a card with a title and a button each), laid out by a vertical group.
ScrollRect* MakeList(HeadlessRuntime& runtime, int count, bool buttons = true) {
    Element* view = Box(runtime.canvas(), "List", {0, 0}, {414, 736});
    view->AddComponent<Image>()->color(Color::Bytes(0xFB, 0xF4, 0xEA));
    view->AddComponent<RectMask2D>();
    Element* content = Box(view, "Content", {0, 0}, {414, 0});
    auto* crt = content->GetComponent<RectTransform>();
    crt->anchorMin({0, 1});
    crt->anchorMax({1, 1});
    crt->pivot({0.5f, 1});
    auto* group = content->AddComponent<VerticalLayoutGroup>();
    group->childControlHeight(false);
    group->childForceExpandHeight(false);
    group->spacing(8);
    crt->sizeDelta({0, count * 72.0f});
    for (int i = 0; i < count; ++i) {
        Element* row = Box(content, "Row" + std::to_string(i), {0, 0}, {414, 64});
        row->AddComponent<Image>()->color(Color::White());
        Element* title = Box(row, "Title", {16, 20}, {300, 24});
        title->AddComponent<Text>()->text("Recept nummer " + std::to_string(i));
        Element* button = Box(row, "Save", {350, 12}, {40, 40});
        button->AddComponent<Image>()->color(Color::Bytes(0xC8, 0x38, 0x5A));
        if (buttons) button->AddComponent<Button>();
    }
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->content(crt);
    scroll->horizontal(false);
    return scroll;
}

void Queue(HeadlessRuntime& runtime, InputEvent::Kind kind, Vector2 at) {
    InputEvent e;
    e.kind = kind;
    e.pointerId = 0;
    e.position = at;
    runtime.input().Queue(e);
}

// One frame of a drag: the finger moves, the list follows, the frame is laid out and drawn.
void BM_DragListFrame(benchmark::State& state) {
    HeadlessRuntime runtime;
    MakeList(runtime, static_cast<int>(state.range(0)), state.range(1) != 0);
    runtime.loop().RunFrames(3, 1.0 / 60);
    Vector2 at{200, 200};
    Queue(runtime, InputEvent::Kind::PointerDown, at);
    runtime.loop().Step(1.0 / 60);
    float direction = 1;
    for (auto _ : state) {
        at.y += 6 * direction;
        if (at.y > 700 || at.y < 100) direction = -direction;
        Queue(runtime, InputEvent::Kind::PointerMove, at);
        runtime.loop().Step(1.0 / 60);
    }
    state.counters["redrawn_px"] = runtime.renderer().lastRedrawnArea();
}
// Second argument: whether every row has a button (the selectables' own per-frame share shows as the
// difference).
BENCHMARK(BM_DragListFrame)->Args({1000, 1})->Args({1000, 0})->Unit(benchmark::kMillisecond);

// The same frame with the drawing left out: input, the scroll view and layout alone.
void BM_DragListFrameWithoutDrawing(benchmark::State& state) {
    HeadlessRuntime runtime;
    ScrollRect* scroll = MakeList(runtime, static_cast<int>(state.range(0)));
    runtime.loop().RunFrames(3, 1.0 / 60);
    Vector2 at{200, 200};
    float direction = 1;
    PointerEventData data;
    data.pointerId = 0;
    data.position = data.pressPosition = at;
    scroll->OnInitializePotentialDrag(data);
    data.position = at + Vector2{0, 20};
    scroll->OnBeginDrag(data);
    for (auto _ : state) {
        at.y += 6 * direction;
        if (at.y > 700 || at.y < 100) direction = -direction;
        data.position = at;
        scroll->OnDrag(data);
        scroll->LateUpdate();
        benchmark::DoNotOptimize(scroll->normalizedPosition());
    }
}
BENCHMARK(BM_DragListFrameWithoutDrawing)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Ray-casting a screen of `count` graphics in a grid of nested panels (a third of them buttons).
void BM_Raycast(benchmark::State& state) {
    HeadlessRuntime runtime;
    const int count = static_cast<int>(state.range(0));
    int made = 0;
    for (int panel = 0; made < count; ++panel) {
        Element* p = Box(runtime.canvas(), "Panel" + std::to_string(panel),
                         {0, static_cast<float>(panel % 20) * 36}, {414, 36});
        p->AddComponent<Image>();
        ++made;
        for (int i = 0; i < 19 && made < count; ++i, ++made) {
            Element* cell = Box(p, "Cell" + std::to_string(i), {i * 21.0f, 2}, {20, 32});
            cell->AddComponent<Image>();
            if (i % 3 == 0) cell->AddComponent<Button>();
        }
    }
    runtime.loop().RunFrames(2, 1.0 / 60);
    float x = 0;
    for (auto _ : state) {
        x = x > 400 ? 0 : x + 7;
        benchmark::DoNotOptimize(RaycastTop(runtime.scene(), {x, 300}));
    }
}
BENCHMARK(BM_Raycast)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace engine

BENCHMARK_MAIN();
