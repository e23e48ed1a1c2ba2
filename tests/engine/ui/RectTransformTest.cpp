#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "UiFixture.h"

namespace engine::test {
namespace {

using RectTransformTest = UiFixture;

TEST_F(RectTransformTest, AnchorsPivotsSizesAndOffsetsGiveWorldRectangles) {
    Frame();  // the canvas takes its 200 × 100 viewport
    struct Case {
        Vector2 anchorMin, anchorMax, pivot, position, size;
        Rect expected;
    } cases[] = {
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {20, 10}, {90, 45, 20, 10}},
        {{0, 0}, {0, 0}, {0, 0}, {5, 6}, {20, 10}, {5, 6, 20, 10}},
        {{1, 1}, {1, 1}, {1, 1}, {-5, -6}, {20, 10}, {175, 84, 20, 10}},
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -10}, {10, 5, 180, 90}},
        {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 30}, {0, 70, 200, 30}},
        {{0.5f, 0}, {0.5f, 0}, {0, 1}, {0, 0}, {10, 10}, {100, -10, 10, 10}},
    };
    for (const Case& c : cases) {
        Element* e = Ui("E");
        RectTransform& r = R(e);
        r.anchorMin(c.anchorMin);
        r.anchorMax(c.anchorMax);
        r.pivot(c.pivot);
        r.anchoredPosition(c.position);
        r.sizeDelta(c.size);
        EXPECT_EQ(r.worldRect(), c.expected) << c.expected.x << "," << c.expected.y;
    }
}

TEST_F(RectTransformTest, OffsetsLocalPositionAndConversions) {
    Frame();
    Element* e = Ui("Panel");
    RectTransform& r = R(e);
    r.anchorMin({0, 0});
    r.anchorMax({1, 1});
    r.offsetMin({10, 20});
    r.offsetMax({-30, -40});
    EXPECT_EQ(r.worldRect(), Rect(10, 20, 160, 40));
    EXPECT_EQ(r.offsetMin(), Vector2(10, 20));
    EXPECT_EQ(r.offsetMax(), Vector2(-30, -40));

    Element* child = Ui("Child", e);
    RectTransform& c = R(child);
    c.sizeDelta({10, 10});
    c.localPosition({5, 5, 0});
    EXPECT_EQ(c.worldRect(), Rect(90, 40, 10, 10));  // the panel's centre (90, 40) plus (5, 5), minus half the size
    Vector2 screen{93, 42};
    Vector2 local = c.InverseTransformPoint(screen);
    EXPECT_NEAR(local.x, -2, 1e-4);
    EXPECT_NEAR(local.y, -3, 1e-4);
    Vector2 inPanel = RectTransform::ConvertPoint(c, r, local);
    EXPECT_NEAR(inPanel.x, 3, 1e-4);
    EXPECT_NEAR(inPanel.y, 2, 1e-4);

    c.rotation(90);
    c.localScale({2, 1, 1});
    auto corners = c.GetWorldCorners();  // lower left of a 20 × 10 box turned a quarter anticlockwise
    EXPECT_NEAR(corners[0].x, 100, 1e-3);
    EXPECT_NEAR(corners[0].y, 35, 1e-3);

    c.SetInsetAndSizeFromParentEdge(Edge::Top, 4, 12);
    c.rotation(0);
    c.localScale({1, 1, 1});
    EXPECT_NEAR(c.worldRect().yMax(), 60 - 4, 1e-4);
    EXPECT_NEAR(c.worldRect().height, 12, 1e-4);
}

// The world transform of a rectangle worked out from the root canvas down, as drawing does,
// without asking any rectangle for its kept measures.
Affine WorldFromTheTop(const RectTransform& target, Rect& rect) {
    std::vector<const RectTransform*> chain;
    for (const RectTransform* r = &target; r; r = r->parentRect()) chain.insert(chain.begin(), r);
    const RectTransform& root = *chain.front();
    Affine world = *RootCanvas::Transform(root) * Affine::Rotate(root.rotation()) * Affine::Scale(root.localScale().x, root.localScale().y);
    rect = root.RectIn({0, 0});
    for (std::size_t i = 1; i < chain.size(); ++i) {
        world = world * chain[i]->LocalToParentIn(rect);
        rect = chain[i]->RectIn(rect.size());
    }
    return world;
}

// Rectangles keep their measures between changes: after every kind of change that moves a
// rectangle deep in the tree (its parent's size, a grandparent's place, turn and scale, a new
// parent, driven sizes, the canvas's scale, the camera's viewport, the screen's size) what it tells
// is what working it out afresh from the top gives.
TEST_F(RectTransformTest, KeptMeasuresFollowEveryChangeAbove) {
    Frame();
    Element* grand = Ui("Grand");
    Element* parent = Ui("Parent", grand);
    Element* other = Ui("Other", grand);
    Element* leaf = Ui("Leaf", parent);
    R(grand).anchorMin({0, 0});
    R(grand).anchorMax({1, 1});
    R(grand).sizeDelta({-20, -10});
    R(parent).sizeDelta({80, 40});
    R(other).anchoredPosition({-30, 10});
    R(leaf).anchorMin({0, 0});
    R(leaf).anchorMax({1, 0.5f});
    R(leaf).sizeDelta({-4, 6});
    R(leaf).anchoredPosition({3, 2});
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"nothing", [] {}},
        {"parent's size", [&] { R(parent).sizeDelta({60, 50}); }},
        {"grandparent's place", [&] { R(grand).anchoredPosition({7, -3}); }},
        {"grandparent's turn", [&] { R(grand).rotation(30); }},
        {"grandparent's scale", [&] { R(grand).localScale({1.5f, 0.5f, 1}); }},
        {"new parent", [&] { leaf->SetParent(other); }},
        {"driven size", [&] { R(other).SetDrivenSize(Axis::Horizontal, 44); }},
        {"inset from an edge", [&] { R(other).SetInsetAndSizeFromParentEdge(Edge::Top, 5, 30); }},
        {"canvas scale", [&] { scaler->uiScaleMode(CanvasScaler::ScaleMode::ConstantPixelSize), scaler->scaleFactor(1.25f); }},
        {"camera viewport", [&] { camera->rect({0.1f, 0.2f, 0.8f, 0.6f}); }},
        {"screen size", [&] {
             renderer->Resize(240, 160);
             Frame();
         }},
    };
    for (const auto& [name, change] : changes) {
        (void)R(leaf).worldRect();  // kept from before the change
        (void)R(leaf).rect();
        change();
        Rect expectedRect;
        const Affine world = WorldFromTheTop(R(leaf), expectedRect);
        const Rect rect = R(leaf).rect();
        EXPECT_NEAR(rect.width, expectedRect.width, 1e-3) << name;
        EXPECT_NEAR(rect.height, expectedRect.height, 1e-3) << name;
        const Vector2 corners[2] = {R(leaf).TransformPoint(rect.min()), R(leaf).TransformPoint(rect.max())};
        const Vector2 expected[2] = {world.Apply(expectedRect.min()), world.Apply(expectedRect.max())};
        for (int k = 0; k < 2; ++k) {
            EXPECT_NEAR(corners[k].x, expected[k].x, 1e-3) << name;
            EXPECT_NEAR(corners[k].y, expected[k].y, 1e-3) << name;
        }
    }
}

class ScaledScreenTest : public UiFixture {
protected:
    void SetUp() override { Build(828, 1472, {414, 736}); }
};

TEST_F(ScaledScreenTest, ScalerCameraViewportAndSafeArea) {
    Frame();
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2);
    EXPECT_EQ(R(canvasElement).size(), Vector2(414, 736));

    // Half the screen's height, centred: the canvas keeps the width and gets half the height.
    camera->rect({0, 0.25f, 1, 0.5f});
    scaler->matchWidthOrHeight(1);
    scaler->enabled(false);
    scaler->enabled(true);  // applies at once, without waiting for a frame
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1);
    Frame();
    EXPECT_EQ(R(canvasElement).size(), Vector2(828, 736));
    Element* corner = Ui("Corner");
    R(corner).anchorMin({0, 0});
    R(corner).anchorMax({0, 0});
    R(corner).pivot({0, 0});
    R(corner).sizeDelta({10, 10});
    EXPECT_EQ(R(corner).worldRect(), Rect(0, 368, 10, 10));

    // Between width and height the scale blends on a logarithmic scale.
    scaler->matchWidthOrHeight(0.5f);
    EXPECT_NEAR(scaler->ScaleFor({828, 736}), std::sqrt(2.0f), 1e-4);
    scaler->uiScaleMode(CanvasScaler::ScaleMode::ConstantPixelSize);
    scaler->scaleFactor(3);
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 3);

    Screen::SetSimulatedInsets({0, 34, 0, 44});
    EXPECT_EQ(Screen::safeArea(), Rect(0, 34, 828, 1472 - 78));
    Screen::SetSimulatedInsets({});
}

}  // namespace
}  // namespace engine::test
