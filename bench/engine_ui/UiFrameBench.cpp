// A screen of 500 elements with 200 labels, drawn headless at 414 × 736 units on a scale-2 screen:
// the cost of a frame after one label changed, after nothing changed, after a change covering the
// whole screen and after a change that moves every element.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/loop/Loop.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/Surface.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ImageGeometry.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

struct Screen500 {
    Loop loop{std::make_shared<ManualClock>()};
    SoftwareRenderer renderer{828, 1472};
    UiSystem ui{loop, renderer};
    Image* background = nullptr;
    LayoutElement* header = nullptr;
    std::vector<Text*> labels;
    int elements = 0;

    Element* Ui(const char* name, Element* parent) {
        Element* e = loop.scene().CreateElement(name, parent);
        e->AddComponent<RectTransform>();
        ++elements;
        return e;
    }

    Screen500() {
        Scene& scene = loop.scene();
        auto* camera = scene.CreateElement("Camera")->AddComponent<Camera>();
        Element* canvas = Ui("Canvas", nullptr);
        canvas->AddComponent<Canvas>()->worldCamera(camera);
        canvas->AddComponent<CanvasScaler>()->referenceResolution({414, 736});
        Element* page = Ui("Page", canvas);
        auto& pageRect = *page->GetComponent<RectTransform>();
        pageRect.anchorMin({0, 0});
        pageRect.anchorMax({1, 1});
        pageRect.sizeDelta({0, 0});
        background = page->AddComponent<Image>();
        background->color(Color::Bytes(0xFB, 0xF4, 0xEA));
        auto* column = page->AddComponent<VerticalLayoutGroup>();
        column->childForceExpandHeight(false);
        column->padding({7, 7, 7, 7});
        Element* top = Ui("Header", page);
        header = top->AddComponent<LayoutElement>();
        header->preferredHeight(6);
        Element* grid = Ui("Grid", page);
        auto* cells = grid->AddComponent<GridLayoutGroup>();
        cells->cellSize({38, 66});
        cells->spacing({2, 4});
        auto card = Sprites::Find("ui:card");
        auto icon = Sprites::Find("icon:timer");
        for (int i = 0; elements < 500; ++i) {
            Element* cell = Ui("Card", grid);
            auto* image = cell->AddComponent<Image>();
            image->sprite(card);
            image->type(Image::Type::Sliced);
            auto* v = cell->AddComponent<VerticalLayoutGroup>();
            v->padding({2, 2, 2, 2});
            v->childForceExpandHeight(false);
            for (const char* name : {"Title", "Caption"}) {
                auto* text = Ui(name, cell)->AddComponent<Text>();
                text->fontSize(8);
                text->color(Color::Bytes(0x3A, 0x2A, 0x22));
                text->text(std::string(name) + " " + std::to_string(i));
                labels.push_back(text);
            }
            Element* iconElement = Ui("Icon", cell);
            iconElement->AddComponent<Image>()->sprite(icon);
            iconElement->AddComponent<LayoutElement>()->preferredHeight(16);
            if (elements < 500) Ui("Spacer", cell)->AddComponent<Image>()->color(Color::Bytes(0xEA, 0xDF, 0xD3));
        }
        loop.Step(1.0 / 60);
    }
};

void BM_ChangedLabelFrame(benchmark::State& state) {
    Screen500 screen;
    std::size_t n = 0;
    for (auto _ : state) {
        Text* label = screen.labels[n % screen.labels.size()];
        label->text(label->text() + (n % 2 ? "" : "!"));
        screen.loop.Step(1.0 / 60);
        ++n;
    }
    state.counters["elements"] = screen.elements;
    state.counters["labels"] = static_cast<double>(screen.labels.size());
    state.counters["redrawnPixels"] = screen.renderer.lastRedrawnArea();
}

void BM_UnchangedFrame(benchmark::State& state) {
    Screen500 screen;
    auto frames = screen.renderer.framesDrawn();
    for (auto _ : state) screen.loop.Step(1.0 / 60);
    state.counters["framesDrawn"] = static_cast<double>(screen.renderer.framesDrawn() - frames);
}

// Argument: the number of threads the renderer may paint large redraws with.
void BM_WholeScreenRepaint(benchmark::State& state) {
    Screen500 screen;
    screen.renderer.threads(static_cast<int>(state.range(0)));
    std::size_t n = 0;
    for (auto _ : state) {
        screen.background->color(n++ % 2 ? Color::Bytes(0xFB, 0xF4, 0xEA) : Color::Bytes(0xFF, 0xFF, 0xFF));
        screen.loop.Step(1.0 / 60);
    }
    state.counters["redrawnPixels"] = screen.renderer.lastRedrawnArea();
}

void BM_RelayoutEverything(benchmark::State& state) {
    Screen500 screen;
    screen.renderer.threads(static_cast<int>(state.range(0)));
    std::size_t n = 0;
    for (auto _ : state) {
        screen.header->preferredHeight(n++ % 2 ? 6 : 8);
        screen.loop.Step(1.0 / 60);
    }
    state.counters["redrawnPixels"] = screen.renderer.lastRedrawnArea();
}

// A picture drawn scaled (a feed photo of 600 x 400 shown at 828 x 552 pixels, its edges soft), as
// the renderer draws it into its kept picture whenever the photo arrives or changes size.
void BM_ScaledPictureDraw(benchmark::State& state) {
    Bitmap photo;
    photo.width = 600;
    photo.height = 400;
    photo.rgba.resize(600u * 400u * 4u);
    for (std::size_t i = 0; i < photo.rgba.size(); ++i) photo.rgba[i] = static_cast<std::uint8_t>((i * 7) ^ (i >> 9));
    for (std::size_t i = 3; i < photo.rgba.size(); i += 4) photo.rgba[i] = i % 61 == 0 ? 128 : 255;
    DrawCommand command;
    command.texture = Texture::FromBitmap(std::move(photo));
    command.vertices = {{{0, 0}, {0, 0}, Color::White()}, {{0, 552}, {0, 1}, Color::White()},
                        {{828, 552}, {1, 1}, Color::White()}, {{828, 0}, {1, 0}, Color::White()}};
    Surface surface(828, 552);
    for (auto _ : state) {
        surface.Clear(Color{0, 0, 0, 0});
        surface.Draw(command);
        benchmark::DoNotOptimize(surface.data());
    }
}

// A feed card's shadowed background (the engine's nine-slice card, its picture made at three pixels a
// unit) drawn at 814 x 782 pixels on a scale-2 screen, as the renderer draws it into its kept picture
// when the card first shows: edges and middle are stretched out of few texels.
void BM_StretchedCardDraw(benchmark::State& state) {
    const std::shared_ptr<Sprite> card = Sprites::Find("ui:card");
    const float tw = static_cast<float>(card->texture->width()), th = static_cast<float>(card->texture->height());
    const float toPixels = 2.0f / card->pixelsPerUnit;
    const Borders& b = card->border;
    Mesh mesh;
    geometry::AddSliced(mesh, {0, 0, 814, 782}, {0, 0, 1, 1}, {b.left * toPixels, b.bottom * toPixels, b.right * toPixels, b.top * toPixels},
                        {b.left / tw, b.bottom / th, b.right / tw, b.top / th}, Color::White());
    DrawCommand command;
    command.texture = card->texture;
    command.vertices = mesh.vertices;
    Surface surface(814, 782);
    for (auto _ : state) {
        surface.Clear(Color{0, 0, 0, 0});
        surface.Draw(command);
        benchmark::DoNotOptimize(surface.data());
    }
}

// A splash fading out over a home screen that stands still (a background, twelve translucent cards
// with a scaled photo each), full screen at 828 x 1472 pixels: the cost of one frame of the fade.
void BM_FadeOverAStillScreen(benchmark::State& state) {
    Bitmap photo;
    photo.width = 300;
    photo.height = 200;
    photo.rgba.assign(300u * 200u * 4u, 200);
    auto texture = Texture::FromBitmap(std::move(photo));
    auto quad = [](Rect r, Color c, std::shared_ptr<const Texture> t, std::uint64_t key) {
        DrawCommand d;
        d.texture = std::move(t);
        d.key = key;
        d.vertices = {{{r.x, r.y}, {0, 0}, c}, {{r.x, r.yMax()}, {0, 1}, c}, {{r.xMax(), r.yMax()}, {1, 1}, c}, {{r.xMax(), r.y}, {1, 0}, c}};
        return d;
    };
    DrawList list;
    list.commands.push_back(quad({0, 0, 828, 1472}, Color::Bytes(251, 244, 234), nullptr, 1));
    for (std::uint64_t i = 0; i < 12; ++i) {
        const float y = 20.0f + 120.0f * static_cast<float>(i);
        list.commands.push_back(quad({16, y, 796, 110}, Color{1, 1, 1, 0.92f}, nullptr, 10 + i));
        list.commands.push_back(quad({24, y + 5, 150, 100}, Color::White(), texture, 30 + i));
    }
    list.commands.push_back(quad({0, 0, 828, 1472}, Color::Bytes(243, 243, 243), nullptr, 2));
    list.commands.push_back(quad({214, 536, 400, 400}, Color::White(), texture, 3));
    SoftwareRenderer renderer(828, 1472);
    renderer.Draw(list);
    float opacity = 1;
    for (auto _ : state) {
        opacity = opacity > 0.05f ? opacity - 0.01f : 1.0f;
        list.commands[list.commands.size() - 2].opacity = opacity;
        list.commands.back().opacity = opacity;
        renderer.Draw(list);
    }
}

BENCHMARK(BM_ChangedLabelFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UnchangedFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScaledPictureDraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StretchedCardDraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FadeOverAStillScreen)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WholeScreenRepaint)->Arg(1)->Arg(4)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RelayoutEverything)->Arg(1)->Arg(4)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace engine

BENCHMARK_MAIN();
