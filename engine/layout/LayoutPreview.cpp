/*
 * Shows one layout on its own, either in a window until it is closed or as a picture written to a
 * file. Both ways check the fonts, load the template, create a loop and a renderer, and connect
 * them through a UiSystem before Stage builds the scene. Layout mistakes are caught and logged
 * here, so callers see only a return value of 0 for success or 1 for failure.
 */
#include "engine/layout/LayoutPreview.h"

#include <SDL.h>
#include <spdlog/spdlog.h>

#include <cmath>

#include "engine/layout/LayoutError.h"
#include "engine/layout/LayoutTemplate.h"
#include "engine/layout/Theme.h"
#include "engine/loop/Loop.h"
#include "engine/render/Fonts.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/WindowRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

// A path ending in .xml is read as a file; anything else is taken as a resource name. Null means
// the mistake has already been logged.
std::shared_ptr<const LayoutTemplate> LoadForPreview(const std::string& path) {
    try {
        return path.ends_with(".xml") ? LayoutTemplate::FromFile(path) : Resources::Load(path);
    } catch (const LayoutError& e) {
        spdlog::error("{}", e.what());
        return nullptr;
    }
}

// A camera on the theme's background and a canvas scaled from `reference`, with the template inside.
Element* Stage(Scene& scene, const LayoutTemplate& layout, Vector2 reference) {
    auto* camera = scene.CreateElement("PreviewCamera")->AddComponent<Camera>();
    camera->backgroundColor(Theme::Get().FindColor("background").value_or(Color::White()));
    Element* canvasElement = scene.CreateElement("PreviewCanvas");
    canvasElement->AddComponent<RectTransform>();
    canvasElement->AddComponent<Canvas>()->worldCamera(camera);
    auto* scaler = canvasElement->AddComponent<CanvasScaler>();
    scaler->referenceResolution(reference);
    scaler->matchWidthOrHeight(0);
    Element* instance = nullptr;
    try {
        // Building can fail even after loading succeeded, because element paths are resolved only
        // now.
        instance = layout.Instantiate(scene);
    } catch (const LayoutError& e) {
        spdlog::error("{}", e.what());
        return nullptr;
    }
    // The instance starts outside the canvas and is moved below it once complete.
    if (instance) instance->SetParent(canvasElement);
    return instance;
}

}  // namespace

int RunLayoutWindow(const std::string& path, int width, int height) {
    if (auto missing = Fonts::Get().CheckInstalled()) {
        spdlog::error("{}", *missing);
        return 1;
    }
    auto layout = LoadForPreview(path);
    if (!layout) return 1;
    auto window = WindowRenderer::Open("Ovenfeest: " + path, width, height);
    if (!window) return 1;
    Loop loop;
    // Declared after the loop and the window it refers to, so it is destroyed before them.
    UiSystem ui(loop, *window);
    if (!Stage(loop.scene(), *layout, {static_cast<float>(width), static_cast<float>(height)})) return 1;
    // Empties the event queue on each pass and acts only on quit, which ends Run below.
    loop.AddPhaseHook(FramePhase::PreFrame, [&loop] {
        SDL_Event event;
        while (SDL_PollEvent(&event))
            if (event.type == SDL_QUIT) loop.RequestQuit();
    });
    loop.Run();
    return 0;
}

int RunLayoutPreview(const std::string& path, int width, int height, float scale, const std::string& outFile) {
    // Writing the scale test as a negated comparison also refuses NaN, for which every comparison
    // is false.
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192 || !(scale > 0) || scale > 8) {
        spdlog::error("layout preview: size {}x{} at scale {} is out of range", width, height, scale);
        return 1;
    }
    if (auto missing = Fonts::Get().CheckInstalled()) {
        spdlog::error("{}", *missing);
        return 1;
    }
    auto layout = LoadForPreview(path);
    if (!layout) return 1;
    Loop loop(std::make_shared<ManualClock>());
    // Only the picture grows with the scale: 400x300 at scale 2 gives 800x600 pixels, while the
    // canvas keeps 400x300 as its reference.
    SoftwareRenderer renderer(static_cast<int>(std::lround(width * scale)), static_cast<int>(std::lround(height * scale)));
    UiSystem ui(loop, renderer);
    if (!Stage(loop.scene(), *layout, {static_cast<float>(width), static_cast<float>(height)})) {
        spdlog::error("layout preview: {} holds no element", path);
        return 1;
    }
    // A few frames let fitters and texts that measure after the first layout settle.
    loop.RunFrames(3, 1.0 / 60);
    if (!renderer.SaveScreenshot(outFile)) return 1;
    spdlog::info("layout preview of {} written to {}", path, outFile);
    return 0;
}

}  // namespace engine
