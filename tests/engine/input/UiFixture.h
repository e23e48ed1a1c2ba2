#pragma once

// Builds UI trees in code for the input and widget tests: a headless runtime with a canvas of
// 414 × 736 units at one pixel per unit, boxes placed by their lower-left corner.
#include "engine/automation/HeadlessRuntime.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine::testing {

struct UiFixture {
    HeadlessRuntime runtime;

    UiFixture() { runtime.loop().RunFrames(1, 1.0 / 60); }

    Element* canvas() { return runtime.canvas(); }

    // A child at (x, y) of size (w, h) in its parent's rectangle, from the parent's lower left.
    static Element* Box(Element* parent, const std::string& name, float x, float y, float w, float h,
                        bool image = true) {
        Element* e = parent->CreateChild(name);
        auto* rt = e->AddComponent<RectTransform>();
        rt->anchorMin({0, 0});
        rt->anchorMax({0, 0});
        rt->pivot({0, 0});
        rt->anchoredPosition({x, y});
        rt->sizeDelta({w, h});
        if (image) e->AddComponent<Image>();
        return e;
    }

    void Frame(int n = 1) { runtime.loop().RunFrames(n, 1.0 / 60); }
    void Send(InputEvent::Kind kind, Vector2 at, int pointer = 0) {
        InputEvent e;
        e.kind = kind;
        e.pointerId = pointer;
        e.position = at;
        runtime.input().Queue(e);
        Frame();
    }
    void Down(Vector2 at, int pointer = 0) { Send(InputEvent::Kind::PointerDown, at, pointer); }
    void Move(Vector2 at, int pointer = 0) { Send(InputEvent::Kind::PointerMove, at, pointer); }
    void Up(Vector2 at, int pointer = 0) { Send(InputEvent::Kind::PointerUp, at, pointer); }
    void Tap(Vector2 at) {
        Down(at);
        Up(at);
    }
    // Down, `steps` moves to `to`, up.
    void DragFromTo(Vector2 from, Vector2 to, int steps = 10, bool release = true) {
        Down(from);
        for (int i = 1; i <= steps; ++i) Move(from + (to - from) * (static_cast<float>(i) / steps));
        if (release) Up(to);
    }
    void Key(Key key, unsigned modifiers = 0) {
        InputEvent down;
        down.kind = InputEvent::Kind::KeyDown;
        down.key = key;
        down.modifiers = modifiers;
        runtime.input().Queue(down);
        InputEvent up = down;
        up.kind = InputEvent::Kind::KeyUp;
        runtime.input().Queue(up);
        Frame();
    }
    void Type(const std::string& text, InputEvent::Kind kind = InputEvent::Kind::Text) {
        InputEvent e;
        e.kind = kind;
        e.text = text;
        runtime.input().Queue(e);
        Frame();
    }
    void Compose(const std::string& text) { Type(text, InputEvent::Kind::Composition); }
};

}  // namespace engine::testing
