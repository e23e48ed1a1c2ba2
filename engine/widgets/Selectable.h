#pragma once

#include <memory>
#include <vector>

#include "engine/input/PointerEvents.h"
#include "engine/render/Color.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {

class Graphic;
class Image;

// The tints of a selectable's states, multiplied with the target graphic's own colour.
struct ColorBlock {
    Color normalColor = Color::White();
    Color highlightedColor = Color::Bytes(245, 245, 245);
    Color pressedColor = Color::Bytes(200, 200, 200);
    Color selectedColor = Color::Bytes(245, 245, 245);
    Color disabledColor = Color::Bytes(200, 200, 200, 128);
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;
};

// The sprites a sprite-swap transition shows; an empty one keeps the normal sprite.
struct SpriteState {
    std::shared_ptr<Sprite> highlightedSprite, pressedSprite, selectedSprite, disabledSprite;
};

enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

// Fades a graphic's tint towards a colour, ignoring the time scale if asked, the alpha included if
// asked. The tint multiplies the graphic's own colour, which stays its own: a colour the code sets later
// becomes the new base. Duration 0 applies at once.
void CrossFadeColor(Graphic* graphic, Color tint, float duration, bool ignoreTimeScale, bool useAlpha);

// The base of everything the viewer operates: states from the pointer, the selection, `interactable`
// and the canvas groups above; a transition shows the state (a colour tint of the target graphic, or a
// sprite swap of the target image). Subclasses that drive several graphics override DoStateTransition.
class Selectable : public Component,
                   public PointerEnterHandler,
                   public PointerExitHandler,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public SelectHandler,
                   public DeselectHandler {
  public:
    enum class Transition { None, ColorTint, SpriteSwap };

    bool interactable() const { return interactable_; }
    void interactable(bool value);
    // Interactable and allowed by the canvas groups above.
    bool IsInteractable() const;

    Transition transition() const { return transition_; }
    void transition(Transition t);
    Graphic* targetGraphic() const;
    void targetGraphic(Graphic* graphic);
    const ColorBlock& colors() const { return colors_; }
    void colors(const ColorBlock& block);
    const SpriteState& spriteState() const { return sprites_; }
    void spriteState(const SpriteState& s);

    SelectionState currentSelectionState() const;
    bool isPointerInside() const { return pointerInside_; }
    bool isPointerDown() const { return pointerDown_; }
    void Select();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnPointerEnter(PointerEventData&) override;
    void OnPointerExit(PointerEventData&) override;
    void OnPointerDown(PointerEventData&) override;
    void OnPointerUp(PointerEventData&) override;
    void OnSelect() override;
    void OnDeselect() override;
    // A canvas group above turned on or off, or the element moved under other groups: the state is
    // looked at again then, never per frame.
    void OnCanvasGroupChanged() override;
    void OnTransformParentChanged() override;

  protected:
    virtual void DoStateTransition(SelectionState state, bool instant);
    // Whether a press should select this element (input fields take the keyboard's focus this way).
    virtual bool selectsOnPress() const { return false; }
    // Re-evaluates the state and shows it when it changed (also when a canvas group above changed).
    void EvaluateAndTransition(bool instant);
    Color TintFor(SelectionState state) const;

  private:
    bool interactable_ = true;
    Transition transition_ = Transition::ColorTint;
    Handle<Graphic> targetGraphic_;
    ColorBlock colors_;
    SpriteState sprites_;
    std::shared_ptr<Sprite> normalSprite_;
    bool pointerInside_ = false, pointerDown_ = false, selected_ = false;
    bool shown_ = false;
    SelectionState shownState_ = SelectionState::Normal;
    bool shownInteractable_ = true;
};

}  // namespace engine
