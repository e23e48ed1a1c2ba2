/*
 * Gives tests a software-rendered interface they can step and inspect pixel by pixel. SetUp runs
 * before each test body and calls Build, which makes the renderer first, then the UI system on the
 * loop and that renderer, then the camera and canvas in the loop's scene. A test adds elements
 * with Ui, advances with Frame and reads the result with Pixel.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/loop/Loop.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Fitters.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiSystem.h"

namespace engine::test {

// A headless screen of width × height pixels with one camera and one canvas scaled from a reference
// resolution, stepped frame by frame on a manual clock.
class UiFixture : public ::testing::Test {
protected:
    void Build(int width, int height, Vector2 reference) {
        renderer = std::make_unique<SoftwareRenderer>(width, height);
        ui = std::make_unique<UiSystem>(loop, *renderer);
        camera = scene().CreateElement("Camera")->AddComponent<Camera>();
        camera->backgroundColor(Color::White());
        canvasElement = Ui("Canvas", nullptr);
        canvas = canvasElement->AddComponent<Canvas>();
        canvas->worldCamera(camera);
        scaler = canvasElement->AddComponent<CanvasScaler>();
        scaler->referenceResolution(reference);
    }
    // Screen and reference are both 200 by 100, a ratio of 1 on either axis, so canvas units and
    // pixels coincide.
    void SetUp() override { Build(200, 100, {200, 100}); }

    Scene& scene() { return loop.scene(); }
    Element* Ui(const char* name, Element* parent) {
        Element* e = scene().CreateElement(name, parent);
        e->AddComponent<RectTransform>();
        return e;
    }
    Element* Ui(const char* name) { return Ui(name, canvasElement); }
    static RectTransform& R(Element* e) { return *e->GetComponent<RectTransform>(); }
    void Frame() { loop.RunFrames(1, 1.0 / 60); }
    std::uint32_t Pixel(int x, int y) { return renderer->surface().PixelAt(x, y); }

    // The UI system is handed the loop and the renderer, so both are declared before it: members
    // are destroyed in reverse order, and ui goes first.
    Loop loop{std::make_shared<ManualClock>()};
    std::unique_ptr<SoftwareRenderer> renderer;
    std::unique_ptr<UiSystem> ui;
    Camera* camera = nullptr;
    Element* canvasElement = nullptr;
    Canvas* canvas = nullptr;
    CanvasScaler* scaler = nullptr;
};

constexpr std::uint32_t kRed = 0xFF0000FF, kWhite = 0xFFFFFFFF, kBlue = 0xFFFF0000;

}  // namespace engine::test
