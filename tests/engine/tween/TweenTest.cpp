// Tweens on the manual clock: values, delays, time scale, and how they stop.
#include <gtest/gtest.h>

#include "engine/loop/Loop.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// The system is built on the loop and the element lives in the loop's scene, so loop must stay
// declared first.
struct Tweening : ::testing::Test {
    Loop loop{std::make_shared<ManualClock>()};
    TweenSystem tweens{loop};
    Element* element = loop.scene().CreateElement("Box");
    RectTransform* rect = element->AddComponent<RectTransform>();
    Image* image = element->AddComponent<Image>();
    void Frames(int n, double dt = 0.1) { loop.RunFrames(n, dt); }
    // The time scale is static and outlives the fixture; without this reset a test that set it to
    // 0 or failed midway could stall the next one.
    ~Tweening() override { Time::timeScale(1); }
};

// Without an ease call the curve is linear: 0.4 s in steps of 0.1 s gives 12.5, 15, 17.5 and 20.
// Seven frames are more than that needs, so a surplus setter call or a second completion would
// show.
TEST_F(Tweening, AValueRunsFromStartToEndWithItsCurveThenCompletesOnce) {
    std::vector<float> seen;
    int completions = 0;
    Tweens::Value(element, 10.0f, 20.0f, 0.4f, [&](float v) { seen.push_back(v); }).onComplete([&] {
        ++completions;
    });
    Frames(1);  // the frame it was made in: it has not moved yet
    Frames(6);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_NEAR(seen[0], 12.5f, 1e-4f);
    EXPECT_NEAR(seen[1], 15.0f, 1e-4f);
    EXPECT_FLOAT_EQ(seen.back(), 20.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Tweens::Count(), 0u);
}

TEST_F(Tweening, DelayEaseAndTheTimeScale) {
    // -1 lies outside both ranges, so a variable still at -1 proves that its setter has not been
    // called, not even with the start value.
    float x = -1, unscaled = -1;
    Tweens::Value(element, 0.0f, 1.0f, 1.0f, [&](float v) { x = v; }).delay(0.5f).ease(Ease::InQuad);
    Tweens::Value(element, 0.0f, 1.0f, 1.0f, [&](float v) { unscaled = v; }).ignoreTimeScale();
    Time::timeScale(0);
    Frames(5);  // half a second of real time, none of scaled time
    EXPECT_EQ(x, -1);
    EXPECT_NEAR(unscaled, 0.5f, 1e-4f);
    Time::timeScale(1);
    // One scaled second passes: 0.5 s of delay, then 0.5 s of the 1 s duration, and InQuad turns
    // 0.5 into 0.25.
    Frames(10);  // the delay, then half the duration
    EXPECT_NEAR(x, 0.25f, 1e-4f);
}

// Four tweens share one element and run together, so starting one must not replace another. The
// exact comparisons need the last step to deliver the end value itself, free of rounding.
TEST_F(Tweening, PropertiesMoveTheirTargets) {
    rect->anchoredPosition({0, 0});
    Tweens::MoveAnchored(rect, {100, 50}, 0.2f);
    Tweens::Scale(rect, {2, 2, 1}, 0.2f);
    Tweens::Alpha(image, 0.0f, 0.2f);
    auto* group = element->AddComponent<CanvasGroup>();
    Tweens::Alpha(group, 0.5f, 0.2f);
    Frames(3);
    EXPECT_EQ(rect->anchoredPosition(), (Vector2{100, 50}));
    EXPECT_EQ(rect->localScale(), (Vector3{2, 2, 1}));
    EXPECT_EQ(image->color().a, 0);
    EXPECT_EQ(group->alpha(), 0.5f);
}

TEST_F(Tweening, AStoppedTweenNeverCompletes) {
    struct Case {
        const char* how;
        std::function<void(TweenHandle&)> stop;
    } cases[] = {
        {"by target", [&](TweenHandle&) { EXPECT_EQ(Tweens::Stop(element), 1); }},
        {"by id", [](TweenHandle&) { EXPECT_EQ(Tweens::Stop("fade"), 1); }},
        {"by handle", [](TweenHandle& h) { EXPECT_EQ(Tweens::Stop(h), 1); }},
        {"by an ancestor's subtree",
         [&](TweenHandle&) {
             EXPECT_EQ(Tweens::Stop(element->parent() ? element->parent() : element, true), 1);
         }},
        {"by destroying the target", [&](TweenHandle&) { Destroy(element); }},
    };
    for (const Case& c : cases) {
        // Each case gets its own Parent and Box. The stop lambdas reach element through the
        // fixture, so they act on the new one, and a count of exactly 1 also shows that no earlier
        // "fade" tween is left.
        element = loop.scene().CreateElement("Parent")->CreateChild("Box");
        image = element->AddComponent<Image>();
        int completions = 0;
        float last = -1;
        TweenHandle h =
            Tweens::Value(image, 0.0f, 1.0f, 0.3f, [&](float v) { last = v; }).id("fade").onComplete([&] {
                ++completions;
            });
        // Two frames cover 0.2 s of the 0.3 s, so the tween is stopped partway; the five after the
        // stop would otherwise carry it to its end.
        Frames(2);
        float stoppedAt = last;
        c.stop(h);
        Frames(5);
        EXPECT_EQ(completions, 0) << c.how;
        EXPECT_EQ(last, stoppedAt) << c.how;
        EXPECT_FALSE(h.running()) << c.how;
    }
}

TEST_F(Tweening, StoppingInsideAnUpdateEndsItThereAndOthersGoOn) {
    int completions = 0, others = 0;
    // Declared before the tween because the update callback captures it by reference; it is
    // assigned by the time a frame runs that callback.
    TweenHandle self;
    self = Tweens::Value(element, 0.0f, 1.0f, 0.2f, [](float) {
           }).onUpdate([&](float) {
                 Tweens::Stop(self);
             }).onComplete([&] { ++completions; });
    // Shares the element with the tween that stops itself, to show that ending one during the
    // update pass neither skips nor stops its neighbour.
    Tweens::Value(element, 0.0f, 1.0f, 0.2f, [](float) {}).id("other").onComplete([&] { ++others; });
    EXPECT_TRUE(Tweens::IsTweening(element));
    Frames(5);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(others, 1);
    EXPECT_FALSE(Tweens::IsTweening(element));
    EXPECT_EQ(Tweens::Stop("nobody"), 0);
}

// The new tween is added while the system is still handling the finished one, so its list must
// cope with growing at that moment.
TEST_F(Tweening, ACompletionMayStartTheNextTween) {
    std::vector<float> seen;
    Tweens::Value(element, 0.0f, 1.0f, 0.1f, [](float) {}).onComplete([&] {
        Tweens::Value(element, 5.0f, 6.0f, 0.1f, [&](float v) { seen.push_back(v); });
    });
    Frames(4);
    ASSERT_FALSE(seen.empty());
    EXPECT_FLOAT_EQ(seen.back(), 6.0f);
}

}  // namespace
}  // namespace engine
