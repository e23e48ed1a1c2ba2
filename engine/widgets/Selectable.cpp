/*
 * Turns pointer, selection and interactability changes into one visible state, shown as a colour
 * tint or a swapped sprite. The pointer and selection handlers record flags and call
 * EvaluateAndTransition, which works out the state, stops if it is already on show and otherwise
 * hands it to DoStateTransition. Tints go through CrossFadeColor, which keeps a helper component
 * beside the graphic so that the graphic's own colour survives. Setters that change the look clear
 * shown_ first, because the state itself may not have changed.
 */
#include "engine/widgets/Selectable.h"

#include "engine/input/InputSystem.h"
#include "engine/input/Raycaster.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace engine {

namespace {

// Remembers a graphic's own colour beside the tint laid over it, so that tinting never loses it.
class GraphicTint : public Component {
  public:
    Handle<Graphic> graphic;
    Color base = Color::White();
    Color tint = Color::White();
    // The colour last written to the graphic; a different colour found there means other code has
    // set one.
    Color applied = Color::White();
    bool known = false;

    // Must run before a new tint is laid. With a red base and a half-grey tint the graphic holds
    // dark red, which equals `applied`, so the base stays red; taking it as the base would darken
    // the graphic at each transition.
    void Refresh() {
        Graphic* g = graphic.get();
        if (!g) return;
        if (!known || g->color() != applied) base = g->color();  // someone set a new colour
        known = true;
    }
    void Apply(Color t) {
        Graphic* g = graphic.get();
        if (!g) return;
        tint = t;
        applied = base * t;
        g->color(applied);
    }
};

// Finds the tint record for this graphic by its handle, or adds one. Returns null when there is
// none yet and the element or an ancestor is being destroyed, so callers must check.
GraphicTint* TintOf(Graphic* graphic) {
    for (GraphicTint* t : graphic->element().GetComponents<GraphicTint>())
        if (t->graphic.get() == graphic) return t;
    // Nothing is added to an element on its way out (a tint never laid has nothing to undo).
    for (const Element* e = &graphic->element(); e; e = e->parent())
        if (e->pendingDestroy()) return nullptr;
    GraphicTint* t = graphic->element().AddComponent<GraphicTint>();
    t->graphic = Handle<Graphic>(graphic);
    return t;
}

Color Scaled(Color c, float m) {
    return {std::min(1.0f, c.r * m), std::min(1.0f, c.g * m), std::min(1.0f, c.b * m),
            std::min(1.0f, c.a * m)};
}

}  // namespace

void CrossFadeColor(Graphic* graphic, Color target, float duration, bool ignoreTimeScale, bool useAlpha) {
    if (!graphic) return;
    GraphicTint* tint = TintOf(graphic);
    if (!tint) return;
    tint->Refresh();
    // A fade still running would keep writing its own colours over the new one.
    Tweens::Stop(tint);
    // Without useAlpha the alpha stays where the last tint left it, even if that was halfway
    // through a fade.
    if (!useAlpha) target.a = tint->tint.a;
    if (duration <= 0 || !TweenSystem::current()) {
        tint->Apply(target);
        return;
    }
    Handle<GraphicTint> h(tint);
    // Starts from the tint now showing, so a fade that interrupts another continues without a
    // jump. The handle lets the callback do nothing once the component is gone.
    Tweens::Value(tint, tint->tint, target, duration, [h](Color c) {
        if (h) h->Apply(c);
    }).ignoreTimeScale(ignoreTimeScale);
}

void Selectable::interactable(bool value) {
    if (interactable_ == value) return;
    interactable_ = value;
    // Forgets the press, so that turning the control on again while the pointer is still held does
    // not show it as pressed.
    if (!value) pointerDown_ = false;
    EvaluateAndTransition(false);
}

bool Selectable::IsInteractable() const {
    return interactable_ && GroupsAllowInteraction(element());
}

void Selectable::transition(Transition t) {
    transition_ = t;
    shown_ = false;
    EvaluateAndTransition(true);
}

Graphic* Selectable::targetGraphic() const {
    return targetGraphic_.get();
}
void Selectable::targetGraphic(Graphic* graphic) {
    targetGraphic_ = Handle<Graphic>(graphic);
    // The sprite the image has now becomes the one SpriteSwap returns to; a sprite given to the
    // image later is not picked up here.
    if (auto* image = dynamic_cast<Image*>(graphic)) normalSprite_ = image->sprite();
    shown_ = false;
    EvaluateAndTransition(true);
}

void Selectable::colors(const ColorBlock& block) {
    colors_ = block;
    shown_ = false;
    EvaluateAndTransition(true);
}

void Selectable::spriteState(const SpriteState& s) {
    sprites_ = s;
    shown_ = false;
    EvaluateAndTransition(true);
}

// The order of the tests is the priority. A press dragged off the element is no longer Pressed but
// falls to Selected or Normal, and becomes Pressed again if the pointer returns before release. A
// selected element under the pointer shows Selected, not Highlighted.
SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown_ && pointerInside_) return SelectionState::Pressed;
    if (selected_) return SelectionState::Selected;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::Select() {
    if (InputSystem* input = InputSystem::current()) input->SetSelected(&element());
}

void Selectable::Awake() {
    // Without a target set, the element's own graphic is the one to tint.
    if (!targetGraphic_) {
        if (Graphic* own = GetComponent<Graphic>()) targetGraphic(own);
    }
}

void Selectable::OnEnable() {
    EvaluateAndTransition(true);
}

// Calls DoStateTransition directly, since EvaluateAndTransition does nothing on a component that
// is not active and enabled. Clearing shown_ makes OnEnable show the state afresh; selected_ is
// kept.
void Selectable::OnDisable() {
    pointerInside_ = pointerDown_ = false;
    shown_ = false;
    DoStateTransition(SelectionState::Normal, true);
}

void Selectable::OnCanvasGroupChanged() {
    EvaluateAndTransition(false);
}

void Selectable::OnTransformParentChanged() {
    EvaluateAndTransition(false);
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
    EvaluateAndTransition(false);
}
void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
    EvaluateAndTransition(false);
}
void Selectable::OnPointerDown(PointerEventData&) {
    // A press refused here leaves pointerDown_ false, so enabling the control during that press
    // does not make it Pressed.
    if (!IsInteractable()) return;
    pointerDown_ = true;
    if (selectsOnPress()) Select();
    EvaluateAndTransition(false);
}
void Selectable::OnPointerUp(PointerEventData&) {
    pointerDown_ = false;
    EvaluateAndTransition(false);
}
void Selectable::OnSelect() {
    selected_ = true;
    EvaluateAndTransition(false);
}
void Selectable::OnDeselect() {
    selected_ = false;
    EvaluateAndTransition(false);
}

// `instant` matters only when something is shown: if the state is already on show, a fade under
// way towards it is left to finish.
void Selectable::EvaluateAndTransition(bool instant) {
    if (!isActiveAndEnabled()) return;
    SelectionState state = currentSelectionState();
    if (shown_ && state == shownState_) return;
    // Recorded before the transition runs, so a nested call that finds the same state returns at
    // once.
    shown_ = true;
    shownState_ = state;
    DoStateTransition(state, instant);
}

Color Selectable::TintFor(SelectionState state) const {
    switch (state) {
        case SelectionState::Highlighted:
            return Scaled(colors_.highlightedColor, colors_.colorMultiplier);
        case SelectionState::Pressed:
            return Scaled(colors_.pressedColor, colors_.colorMultiplier);
        case SelectionState::Selected:
            return Scaled(colors_.selectedColor, colors_.colorMultiplier);
        case SelectionState::Disabled:
            return Scaled(colors_.disabledColor, colors_.colorMultiplier);
        default:
            return Scaled(colors_.normalColor, colors_.colorMultiplier);
    }
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
    switch (transition_) {
        case Transition::ColorTint:
            // Passes true for ignoreTimeScale, so controls still fade while the game's time is
            // stopped.
            CrossFadeColor(targetGraphic_.get(), TintFor(state), instant ? 0 : colors_.fadeDuration, true,
                           true);
            break;
        case Transition::SpriteSwap: {
            auto* image = dynamic_cast<Image*>(targetGraphic_.get());
            if (!image) break;
            std::shared_ptr<Sprite> sprite;
            switch (state) {
                case SelectionState::Highlighted:
                    sprite = sprites_.highlightedSprite;
                    break;
                case SelectionState::Pressed:
                    sprite = sprites_.pressedSprite;
                    break;
                case SelectionState::Selected:
                    sprite = sprites_.selectedSprite;
                    break;
                case SelectionState::Disabled:
                    sprite = sprites_.disabledSprite;
                    break;
                default:
                    break;
            }
            // Normal, and a state without a sprite of its own, both arrive here with an empty
            // pointer and get the normal sprite back.
            image->sprite(sprite ? sprite : normalSprite_);
            break;
        }
        case Transition::None:
            break;
    }
}

}  // namespace engine
