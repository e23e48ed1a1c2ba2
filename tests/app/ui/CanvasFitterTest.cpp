// Fitting a canvas to screens of several shapes: viewport bands outside the designed range, the
// reference resolution and the canvas size in units, and refits only when the screen changes.
#include <gtest/gtest.h>

#include "app/ui/CanvasFitter.h"
#include "engine/loop/Loop.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

namespace ovf::test {
namespace {

struct FitCase {
    const char* name;
    CanvasType type;
    int width, height;
    engine::Borders insets;
    engine::Rect viewport;
    engine::Vector2 canvasSize;
};

class CanvasFitterTest : public ::testing::TestWithParam<FitCase> {
  protected:
    void TearDown() override { engine::Screen::SetSimulatedInsets({}); }
    engine::Loop loop{std::make_shared<engine::ManualClock>()};
};

TEST_P(CanvasFitterTest, FitsTheViewportAndTheScale) {
    const FitCase& c = GetParam();
    engine::Screen::SetSize(c.width, c.height);
    engine::Screen::SetSimulatedInsets(c.insets);
    engine::Element* cameraElement = loop.scene().CreateElement("Camera");
    auto* camera = cameraElement->AddComponent<engine::Camera>();
    engine::Element* canvas = loop.scene().CreateElement("Canvas");
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>()->worldCamera(camera);
    auto* scaler = canvas->AddComponent<engine::CanvasScaler>();
    auto* fitter = canvas->AddComponent<CanvasFitter>();
    fitter->camera(camera);
    fitter->canvasType(c.type);
    int refits = 0;
    fitter->OnCanvasRefit.Add([&] { ++refits; });

    fitter->Show();
    EXPECT_EQ(refits, 1);
    const engine::Rect v = camera->rect();
    EXPECT_NEAR(v.x, c.viewport.x, 0.002);
    EXPECT_NEAR(v.y, c.viewport.y, 0.002);
    EXPECT_NEAR(v.width, c.viewport.width, 0.002);
    EXPECT_NEAR(v.height, c.viewport.height, 0.002);
    EXPECT_NEAR(fitter->canvasSize().x, c.canvasSize.x, 1.0);
    EXPECT_NEAR(fitter->canvasSize().y, c.canvasSize.y, 1.0);
    EXPECT_EQ(fitter->usedScreenWidth(), static_cast<int>(v.width * c.width));
    // The scaler's scale makes the viewport exactly the canvas size in units.
    EXPECT_NEAR(v.width * c.width / scaler->scaleFactor(), c.canvasSize.x, 1.0);
    EXPECT_NEAR(v.height * c.height / scaler->scaleFactor(), c.canvasSize.y, 1.0);

    fitter->Update();
    EXPECT_EQ(refits, 1);
    engine::Screen::SetSize(c.height, c.width);
    fitter->Update();
    EXPECT_EQ(refits, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, CanvasFitterTest,
    ::testing::Values(
        // The widest portrait design exactly: the whole screen.
        FitCase{"Widest", CanvasType::PORTRAIT, 828, 1472, {}, {0, 0, 1, 1}, {414, 736}},
        // Between the designs: the layout stretches taller.
        FitCase{"Between", CanvasType::PORTRAIT, 1080, 2160, {}, {0, 0, 1, 1}, {414, 828}},
        // Taller than the narrowest design: bands above and below, the narrowest design inside.
        FitCase{"Taller", CanvasType::PORTRAIT, 1080, 2520, {}, {0, 0.0362f, 1, 0.9275f}, {414, 896}},
        // The portrait canvas of a phone turned on its side takes the landscape fit.
        FitCase{"Turned", CanvasType::PORTRAIT, 1472, 828, {}, {0, 0, 1, 1}, {736, 414}},
        // A landscape canvas on a very wide screen: centred, bands left and right.
        FitCase{"Wide", CanvasType::LANDSCAPE, 2400, 800, {}, {0.1393f, 0, 0.7214f, 1}, {896, 414}},
        // A notch at the top of a landscape screen: the viewport keeps to the safe area's height.
        FitCase{"Notch", CanvasType::LANDSCAPE, 1600, 900, {0, 0, 0, 100}, {0, 0.1111f, 1, 0.8889f}, {828, 414}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ovf::test
