// What lies under a point: sibling order, masks, canvas groups, disabled and inactive parts, cameras.
#include <gtest/gtest.h>

#include <functional>

#include "UiFixture.h"
#include "engine/input/Raycaster.h"
#include "engine/ui/Canvas.h"

namespace engine {
namespace {

using testing::UiFixture;

// Back covers the canvas; Panel (0,0,200,200) holds Child, which reaches past Panel's edge to (300,300);
// Top (50,50,100,100) is drawn after Panel.
struct Scene_ : UiFixture {
    Element *back, *panel, *child, *top;
    // The tests rely on three points: (60, 60) lies on Top, Panel and Back; (150, 150) on Child,
    // Panel and Back; (250, 250) on Child and Back. Top ends at exactly 150 and a box's upper and
    // right edges are outside it, so Top is not hit at (150, 150) although it is drawn later.
    // Changing a size or place here shifts the outcome of many cases.
    Scene_() {
        back = Box(canvas(), "Back", 0, 0, 414, 736);
        panel = Box(canvas(), "Panel", 0, 0, 200, 200);
        child = Box(panel, "Child", 100, 100, 200, 200);
        top = Box(canvas(), "Top", 50, 50, 100, 100);
        Frame();
    }
};

struct Case {
    const char* name;
    // Makes the one change to the standard scene that the case is about; an empty function leaves
    // the scene as it was built.
    std::function<void(Scene_&)> setup;
    Vector2 point;
    const char* expected;  // the element hit first; "" for none
};

TEST(Raycast, FindsTheTopmostTarget) {
    const Case cases[] = {
        {"a later sibling is on top", [](Scene_&) {}, {60, 60}, "Top"},
        {"a child is above its parent", [](Scene_&) {}, {150, 150}, "Child"},
        {"outside everything but the back", [](Scene_&) {}, {400, 700}, "Back"},
        {"a child reaches past its parent without a mask", [](Scene_&) {}, {250, 250}, "Child"},
        {"a mask clips the child outside it",
         [](Scene_& s) { s.panel->AddComponent<RectMask2D>(); },
         {250, 250},
         "Back"},
        {"a mask keeps the child inside it",
         [](Scene_& s) { s.panel->AddComponent<RectMask2D>(); },
         {150, 150},
         "Child"},
        {"not a raycast target",
         [](Scene_& s) { s.top->GetComponent<Image>()->raycastTarget(false); },
         {60, 60},
         "Panel"},
        {"a disabled graphic",
         [](Scene_& s) { s.top->GetComponent<Image>()->enabled(false); },
         {60, 60},
         "Panel"},
        {"an inactive element", [](Scene_& s) { s.top->SetActive(false); }, {60, 60}, "Panel"},
        {"a group that blocks nothing lets through",
         [](Scene_& s) { s.top->AddComponent<CanvasGroup>()->blocksRaycasts(false); },
         {60, 60},
         "Panel"},
        {"a group blocks its whole subtree",
         [](Scene_& s) { s.panel->AddComponent<CanvasGroup>()->blocksRaycasts(false); },
         {150, 150},
         "Back"},
        {"a nested group that ignores its parents takes touches again",
         [](Scene_& s) {
             // Ignoring the parents makes Child's own group decide, and that one blocks raycasts
             // unless told otherwise.
             s.panel->AddComponent<CanvasGroup>()->blocksRaycasts(false);
             s.child->AddComponent<CanvasGroup>()->ignoreParentGroups(true);
         },
         {150, 150},
         "Child"},
        {"a nested group that does not ignore its parents stays blocked",
         [](Scene_& s) {
             // A group of its own is not enough: without ignoring its parents, Child still falls
             // under Panel's setting and the touch goes through to Back.
             s.panel->AddComponent<CanvasGroup>()->blocksRaycasts(false);
             s.child->AddComponent<CanvasGroup>();
         },
         {150, 150},
         "Back"},
        {"a transparent group still takes touches",
         [](Scene_& s) { s.top->AddComponent<CanvasGroup>()->alpha(0); },
         {60, 60},
         "Top"},
        {"the canvas's own group blocks every element",
         [](Scene_& s) { s.canvas()->AddComponent<CanvasGroup>()->blocksRaycasts(false); },
         {60, 60},
         ""},
        {"outside the camera's viewport nothing of its canvas is hit",
         [](Scene_& s) {
             // The camera now fills the right half of the screen, from x = 207 of 414, so (60, 60)
             // falls outside it and even Back is not hit.
             s.runtime.scene().Find("Camera")->GetComponent<Camera>()->rect({0.5f, 0, 0.5f, 1});
         },
         {60, 60},
         ""},
    };
    // A new scene is built for each case, so that a mask, group or disabled part from one case
    // cannot affect the next.
    for (const Case& c : cases) {
        Scene_ s;
        c.setup(s);
        // The frame comes after the change, so the raycast looks at a scene that has been run with
        // it.
        s.Frame();
        RaycastHit hit = RaycastTop(s.runtime.scene(), c.point);
        // A hit without an element means that nothing was found, and compares as the empty name.
        EXPECT_EQ(hit.element ? hit.element->name() : "", c.expected) << c.name;
    }
}

TEST(Raycast, ListsEveryHitTopmostFirstAndCanvasesBySortOrder) {
    Scene_ s;
    // Joins the names from the topmost hit down, with a space after each, so one string checks
    // both the set and the order.
    auto names = [&](Vector2 p) {
        std::string out;
        for (const RaycastHit& h : RaycastAll(s.runtime.scene(), p)) out += h.element->name() + " ";
        return out;
    };
    EXPECT_EQ(names({60, 60}), "Top Panel Back ");
    // A second canvas with a higher sort order lies over the first.
    Element* overlay = s.runtime.scene().CreateElement("Overlay");
    overlay->AddComponent<RectTransform>();
    overlay->AddComponent<Canvas>()->sortingOrder(5);
    // Popup covers 0 to 100 both ways, so it includes the point (60, 60) that is asked for.
    UiFixture::Box(overlay, "Popup", 0, 0, 100, 100);
    s.Frame();
    EXPECT_EQ(names({60, 60}), "Popup Top Panel Back ");
    // The sort order of the canvases goes before everything inside them: at -5 Popup falls below
    // even Back, the lowest box of the first canvas.
    overlay->GetComponent<Canvas>()->sortingOrder(-5);
    s.Frame();
    EXPECT_EQ(names({60, 60}), "Top Panel Back Popup ");
}

// What a touch would reach once a blocking group lets touches through again, and which group blocks.
TEST(Raycast, TellsWhichGroupKeepsTouchesFromAnElement) {
    Scene_ s;
    // Null means that no group keeps touches from the element.
    EXPECT_EQ(RaycastBlockingGroup(*s.child), nullptr);
    auto* outer = s.panel->AddComponent<CanvasGroup>();
    outer->blocksRaycasts(false);
    s.Frame();
    EXPECT_EQ(RaycastTop(s.runtime.scene(), {150, 150}).element, s.back);
    // The normal raycast finds Back, as Panel's group lets touches through for Child as well.
    // Leaving groups out of account gives what would be hit otherwise, and the group to blame is
    // then asked for by element.
    const auto unblocked = RaycastAllIgnoringGroups(s.runtime.scene(), {150, 150});
    ASSERT_FALSE(unblocked.empty());
    EXPECT_EQ(unblocked.front().element, s.child);
    EXPECT_EQ(RaycastBlockingGroup(*s.child), outer);
    EXPECT_EQ(RaycastBlockingGroup(*s.back), nullptr);
    // A group below that ignores its parents takes touches whatever the outer one says.
    s.child->AddComponent<CanvasGroup>()->ignoreParentGroups(true);
    // No frame runs between this change and the question, so the answer has to come from the
    // components as they are now. The same holds for disabling the outer group below.
    EXPECT_EQ(RaycastBlockingGroup(*s.child), nullptr);
    // A disabled group blocks nothing.
    outer->enabled(false);
    // Panel is asked here and not Child, whose own group would hide the effect of disabling the
    // outer one.
    EXPECT_EQ(RaycastBlockingGroup(*s.panel), nullptr);
}

// An element may interact if its own group and those above it allow it, up to a group that ignores
// its parents. The inner group alone therefore changes nothing; ignoring the parents frees Child
// from Panel's refusal, and its own refusal then still counts.
TEST(Raycast, InteractionFollowsNestedGroups) {
    Scene_ s;
    EXPECT_TRUE(GroupsAllowInteraction(*s.child));
    auto* outer = s.panel->AddComponent<CanvasGroup>();
    outer->interactable(false);
    EXPECT_FALSE(GroupsAllowInteraction(*s.child));
    auto* inner = s.child->AddComponent<CanvasGroup>();
    EXPECT_FALSE(GroupsAllowInteraction(*s.child));
    inner->ignoreParentGroups(true);
    EXPECT_TRUE(GroupsAllowInteraction(*s.child));
    inner->interactable(false);
    EXPECT_FALSE(GroupsAllowInteraction(*s.child));
}

}  // namespace
}  // namespace engine
