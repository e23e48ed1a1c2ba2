// Scroll views on the manual clock: dragging, inertia, elastic edges, positions, hand-over, the pager.
#include <gtest/gtest.h>

#include "../input/UiFixture.h"
#include "engine/widgets/ScrollRect.h"
#include "engine/widgets/SnapScroll.h"

namespace engine {
namespace {

using testing::UiFixture;

// A 300 × 400 view over content 1000 units high, hung from the view's top.
struct Scroll : UiFixture, ::testing::Test {
    Element* view;
    RectTransform* content;
    ScrollRect* scroll;
    std::vector<Vector2> changes;
    Scroll() {
        view = Box(canvas(), "View", 0, 100, 300, 400);
        Element* c = Box(view, "Content", 0, 0, 300, 1000);
        content = c->GetComponent<RectTransform>();
        content->anchorMin({0, 1});
        content->anchorMax({1, 1});
        content->pivot({0.5f, 1});
        content->sizeDelta({0, 1000});
        content->anchoredPosition({0, 0});
        scroll = view->AddComponent<ScrollRect>();
        scroll->content(content);
        scroll->horizontal(false);
        scroll->onValueChanged.Add([this](Vector2 p) { changes.push_back(p); });
        Frame(2);
    }
    float y() const { return content->anchoredPosition().y; }
};

TEST_F(Scroll, NormalisedPositionIsOneAtTheTop) {
    EXPECT_NEAR(scroll->normalizedPosition().y, 1, 1e-4f);
    scroll->verticalNormalizedPosition(0);
    EXPECT_NEAR(y(), 600, 1e-3f);
    scroll->normalizedPosition({0, 0.5f});
    EXPECT_NEAR(y(), 300, 1e-3f);
    Frame();
    ASSERT_FALSE(changes.empty());
    EXPECT_NEAR(changes.back().y, 0.5f, 1e-4f);
}

TEST_F(Scroll, ADragMovesTheContentAndInertiaCarriesItOnSlowingDown) {
    DragFromTo({150, 200}, {150, 400}, 10);  // 200 units up in ten frames
    float released = y();
    EXPECT_NEAR(released, 190, 12);  // the first 10 units only start the drag
    float speed = scroll->velocity().y;
    EXPECT_GT(speed, 800);  // about 1200 units a second, smoothed
    Frame(10);
    EXPECT_GT(y(), released + 100);
    EXPECT_LT(scroll->velocity().y, speed * 0.8f);
    Frame(600);
    EXPECT_EQ(scroll->velocity().y, 0);
    EXPECT_NEAR(y(), 600, 0.5f);  // the bottom edge brought it back inside
    EXPECT_NEAR(scroll->normalizedPosition().y, 0, 1e-3f);
}

TEST_F(Scroll, PulledPastTheTopItSpringsBack) {
    DragFromTo({150, 400}, {150, 200}, 10, false);  // pulled down by 200: the content follows less and less
    EXPECT_LT(y(), -20);
    EXPECT_GT(y(), -190);
    Up({150, 200});
    Frame(60);
    EXPECT_NEAR(y(), 0, 0.5f);
    scroll->movementType(ScrollRect::MovementType::Clamped);
    DragFromTo({150, 400}, {150, 200}, 10);
    EXPECT_NEAR(y(), 0, 1e-3f);
}

// A view at rest looks at nothing in idle frames, yet whatever changes afterwards is seen: content
// pushed past its edge by code springs back, content that shrinks is pulled into the view, and a
// movement type that now keeps the content in bounds takes effect.
TEST_F(Scroll, AViewAtRestStillFollowsWhatChangesLater) {
    Frame(30);
    content->anchoredPosition({0, -150});  // pulled down past the top
    Frame(60);
    EXPECT_NEAR(y(), 0, 1);
    scroll->verticalNormalizedPosition(0);
    Frame(30);
    EXPECT_NEAR(y(), 600, 1);
    content->sizeDelta({0, 700});  // the bottom now lies 300 units above the view's
    Frame(60);
    EXPECT_NEAR(y(), 300, 1);
    scroll->movementType(ScrollRect::MovementType::Unrestricted);
    content->anchoredPosition({0, 900});
    Frame(30);
    EXPECT_NEAR(y(), 900, 1e-3f);
    scroll->movementType(ScrollRect::MovementType::Clamped);
    Frame();
    EXPECT_NEAR(y(), 300, 1);
}

TEST_F(Scroll, VelocityCanBeSetAndTheWheelScrolls) {
    scroll->velocity({0, 600});
    Frame(30);
    EXPECT_GT(y(), 100);
    scroll->StopMovement();
    scroll->verticalNormalizedPosition(1);
    InputEvent wheel;
    wheel.kind = InputEvent::Kind::Wheel;
    wheel.position = {150, 300};
    wheel.wheel = {0, -2};  // turned towards the viewer: further down the list
    runtime.input().Queue(wheel);
    Frame();
    EXPECT_NEAR(y(), 80, 1e-3f);
}

TEST_F(Scroll, ANestedRowHandsVerticalDragsToTheFeed) {
    // A horizontal row 100 high inside the content, 900 wide.
    Element* rowView = Box(&content->element(), "Row", 0, 800, 300, 100);
    Element* rowContent = Box(rowView, "Cards", 0, 0, 900, 100);
    auto* row = rowView->AddComponent<ScrollRect>();
    row->content(rowContent->GetComponent<RectTransform>());
    row->vertical(false);
    Frame();
    Vector2 onRow = rowView->GetComponent<RectTransform>()->worldRect().center();
    DragFromTo(onRow, onRow + Vector2{0, 150}, 10);
    EXPECT_GT(y(), 100);
    EXPECT_EQ(rowContent->GetComponent<RectTransform>()->anchoredPosition().x, 0);
    scroll->StopMovement();
    row->StopMovement();
    float feed = y();
    onRow = rowView->GetComponent<RectTransform>()->worldRect().center();
    DragFromTo(onRow, onRow - Vector2{150, 0}, 10);
    EXPECT_LT(rowContent->GetComponent<RectTransform>()->anchoredPosition().x, -100);
    EXPECT_NEAR(y(), feed, 1e-3f);
}

struct Pager : UiFixture, ::testing::Test {
    SnapScroll* pager;
    RectTransform* pages;
    std::vector<int> changed;
    Pager() {
        Element* view = Box(canvas(), "Pager", 0, 100, 300, 200);
        Element* c = Box(view, "Pages", 0, 0, 10, 200, false);
        for (int i = 0; i < 3; ++i) Box(c, "Page" + std::to_string(i), 0, 0, 50, 50);
        pages = c->GetComponent<RectTransform>();
        pager = view->AddComponent<SnapScroll>();
        pager->content(pages);
        pager->onPageChanged.Add([this](int p) { changed.push_back(p); });
        Frame(2);
    }
    float x() const { return pages->anchoredPosition().x; }
};

TEST_F(Pager, UpdateLayoutLinesUpPagesTheWidthOfTheView) {
    EXPECT_EQ(pager->pageCount(), 3);
    EXPECT_EQ(pages->size().x, 900);
    EXPECT_EQ(pages->element().Find("Page2")->GetComponent<RectTransform>()->anchoredPosition().x, 600);
    EXPECT_FALSE(pager->notOnFirstPage());
    pager->GoToPage(2, false);
    EXPECT_EQ(x(), -600);
    EXPECT_TRUE(pager->notOnFirstPage());
    pager->GoToPage(7, true);  // clamped, and already there
    EXPECT_EQ(changed, (std::vector<int>{2}));
}

TEST_F(Pager, ADragSnapsToTheNearestPageAndAFlickTurnsOne) {
    DragFromTo({250, 200}, {60, 200}, 10);  // more than half a page to the left
    Frame(30);
    EXPECT_EQ(pager->currentPage(), 1);
    EXPECT_NEAR(x(), -300, 0.01f);
    DragFromTo({150, 200}, {200, 200}, 20);  // a slow short drag back: stays
    Frame(30);
    EXPECT_EQ(pager->currentPage(), 1);
    EXPECT_NEAR(x(), -300, 0.01f);
    DragFromTo({200, 200}, {140, 200}, 2);  // a quick flick: the next page
    Frame(30);
    EXPECT_EQ(pager->currentPage(), 2);
    EXPECT_NEAR(x(), -600, 0.01f);
    EXPECT_EQ(changed, (std::vector<int>{1, 2}));
    pager->GoToPage(0, true);
    Frame(3);
    EXPECT_GT(x(), -600);
    EXPECT_LT(x(), 0);  // on its way
    Frame(30);
    EXPECT_EQ(x(), 0);
}

}  // namespace
}  // namespace engine
