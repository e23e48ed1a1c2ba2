// Pointer, drag, wheel, key and hover events reach the right handlers at the start of the frame.
#include <gtest/gtest.h>

#include "UiFixture.h"

namespace engine {
namespace {

using testing::UiFixture;

// Input events are queued, a frame is run, and recording components write what reached them into
// one shared log that the tests compare as a single string. The order of the entries is therefore
// checked as strictly as their presence. The log is a static that outlives a test, so the Dispatch
// constructor clears it before building its tree, and a test that checks twice clears it in
// between. Label lies in Item and Item in List, with different handlers on each level, which lets
// the tests see how far up an event travels.
std::string& Log() {
    static std::string log;
    return log;
}

// Each entry ends in a space, the last one too, so the expected strings end in one as well.
void Note(const Component& c, const std::string& what) {
    Log() += c.element().name() + ":" + what + " ";
}

// A button-like element: hover and press.
class PressRecorder : public Component,
                      public PointerEnterHandler,
                      public PointerExitHandler,
                      public PointerDownHandler,
                      public PointerUpHandler,
                      public PointerClickHandler {
  public:
    void OnPointerEnter(PointerEventData&) override { Note(*this, "enter"); }
    void OnPointerExit(PointerEventData&) override { Note(*this, "exit"); }
    void OnPointerDown(PointerEventData&) override { Note(*this, "down"); }
    void OnPointerUp(PointerEventData&) override { Note(*this, "up"); }
    void OnPointerClick(PointerEventData&) override { Note(*this, "click"); }
};

// A list-like element: drags, the wheel, selection and keys.
class DragRecorder : public Component,
                     public BeginDragHandler,
                     public DragHandler,
                     public EndDragHandler,
                     public ScrollHandler,
                     public SelectHandler,
                     public DeselectHandler,
                     public KeyboardHandler {
  public:
    void OnBeginDrag(PointerEventData&) override { Note(*this, "begin"); }
    void OnDrag(PointerEventData&) override { Note(*this, "drag"); }
    void OnEndDrag(PointerEventData&) override { Note(*this, "end"); }
    void OnScroll(PointerEventData&) override { Note(*this, "scroll"); }
    void OnSelect() override { Note(*this, "select"); }
    void OnDeselect() override { Note(*this, "deselect"); }
    void OnKeyDown(const KeyEventData&) override { Note(*this, "key"); }
    void OnTextInput(const std::string& text) override { Note(*this, "text(" + text + ")"); }
};

// Item handles presses and List handles drags, the wheel, selection and keys. The point (20, 20)
// lies on all three boxes, with Label on top.
struct Dispatch : UiFixture, ::testing::Test {
    Element *list, *item, *label;
    Dispatch() {
        Log().clear();
        list = Box(canvas(), "List", 0, 0, 400, 400);
        list->AddComponent<DragRecorder>();
        item = Box(list, "Item", 0, 0, 200, 100);
        item->AddComponent<PressRecorder>();
        label = Box(item, "Label", 10, 10, 50, 20);  // a graphic without handlers of its own
        // A frame runs with the finished tree before a test sends its first event.
        Frame();
    }
};

// Label is hit but handles nothing, so the press climbs to Item and stops there. The exit after
// the click comes from the touch being lifted, since the finger never left the box.
TEST_F(Dispatch, ATapOnAChildGraphicPressesAndClicksTheNearestHandler) {
    Tap({20, 20});
    EXPECT_EQ(Log(), "Item:enter Item:down Item:up Item:click Item:exit ");
}

// Item has no drag handler, so the drag climbs on to List. The moves go to y = 40, 60, 80, 100 and
// 120. The first begins the drag, gives Item its up without a click and already counts as a drag.
// Item is 100 high and its upper edge is outside it, so the exit comes with the fourth move,
// before that move's drag.
TEST_F(Dispatch, ADragGoesToTheNearestDragHandlerAndCancelsThePress) {
    DragFromTo({20, 20}, {20, 120}, 5);
    EXPECT_EQ(Log(),
              "Item:enter Item:down List:begin Item:up List:drag List:drag List:drag Item:exit List:drag "
              "List:drag List:end ");
    Log().clear();
    // A move within the drag threshold stays a tap.
    DragFromTo({20, 20}, {25, 24}, 2);
    // The pointer ends about 6.4 units from where it went down, while the first move of the drag
    // above already covered 20.
    EXPECT_EQ(Log(), "Item:enter Item:down Item:up Item:click Item:exit ");
}

// The up goes to the element that took the press, although the pointer is now over List alone. A
// click needs the release to be on that element too.
TEST_F(Dispatch, ReleasingElsewhereDoesNotClick) {
    Down({20, 20});
    Up({300, 300});
    EXPECT_EQ(Log(), "Item:enter Item:down Item:up Item:exit ");
}

TEST_F(Dispatch, TheMouseHoversWithEnterAndExit) {
    Move({20, 20}, -1);
    Move({30, 30}, -1);  // still inside
    // This point is on the canvas but outside List, which ends at 400, so nothing else is entered.
    Move({410, 700}, -1);
    EXPECT_EQ(Log(), "Item:enter Item:exit ");
}

// Label and Item do not handle the wheel, so it climbs to List. A wheel event brings no enter or
// exit with it.
TEST_F(Dispatch, WheelGoesToTheScrollHandlerUnderThePointer) {
    InputEvent wheel;
    wheel.kind = InputEvent::Kind::Wheel;
    wheel.position = {20, 20};
    wheel.wheel = {0, 1};
    runtime.input().Queue(wheel);
    Frame();
    EXPECT_EQ(Log(), "List:scroll ");
    EXPECT_EQ(Input::mouseScrollDelta().y, 1);
}

// Keys carry no position and go to the selected element. The Key helper queues down and up in the
// same frame, and the recorder notes the down.
TEST_F(Dispatch, KeysAndTextGoToTheSelectedElementUntilAPressElsewhere) {
    runtime.input().SetSelected(list);
    Key(Key::A);
    Type("hoi");
    EXPECT_EQ(Log(), "List:select List:key List:text(hoi) ");
    Log().clear();
    Tap({410, 700});  // on nothing that selects: the selection goes
    EXPECT_EQ(Log(), "List:deselect ");
    EXPECT_EQ(runtime.input().selected(), nullptr);
}

// Back counts on the release, not on the press: after the down frame Escape reads as down while
// backReleased is still false.
TEST_F(Dispatch, TheBackKeyReadsAsReleasedInOneFrameOnly) {
    InputEvent down;
    down.kind = InputEvent::Kind::KeyDown;
    down.key = Key::Escape;
    runtime.input().Queue(down);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
    EXPECT_FALSE(Input::backReleased());
    InputEvent up = down;
    up.kind = InputEvent::Kind::KeyUp;
    runtime.input().Queue(up);
    bool seenInUpdate = false;
    // The hook reads the state in the middle of the frame, as code running in that phase would.
    // The "or" keeps an earlier true from being overwritten by a later frame.
    runtime.loop().AddPhaseHook(FramePhase::Tweens,
                                [&] { seenInUpdate = seenInUpdate || Input::backReleased(); });
    Frame();
    EXPECT_TRUE(seenInUpdate);
    // One more frame without events must clear the release again.
    Frame();
    EXPECT_FALSE(Input::backReleased());
    EXPECT_FALSE(Input::GetKey(Key::Escape));
}

TEST_F(Dispatch, ThePrimaryButtonOrTouchReadsDownAndUpPerFrame) {
    Down({20, 20});
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    // A frame without events ends the "down" moment, while the button itself stays held until Up.
    Frame();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    Up({20, 20});
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
}

// The element is destroyed from within its own down handler, and the up that Tap sends next then
// meets a press whose target is gone. The test passes if that does no harm and the element has
// left the scene.
TEST_F(Dispatch, AHandlerThatDestroysItsElementEndsThePressQuietly) {
    class Destroyer : public Component, public PointerDownHandler {
      public:
        void OnPointerDown(PointerEventData&) override { Destroy(&element()); }
    };
    // The box starts at y = 500, above List, which ends at 400, so the tap at (50, 550) reaches
    // Doomed alone.
    Element* doomed = Box(canvas(), "Doomed", 0, 500, 100, 100);
    doomed->AddComponent<Destroyer>();
    Frame();
    Tap({50, 550});
    EXPECT_EQ(runtime.scene().Find("Canvas/Doomed"), nullptr);
}

}  // namespace
}  // namespace engine
