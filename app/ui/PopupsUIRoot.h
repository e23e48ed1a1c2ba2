#pragma once

#include "engine/loop/Event.h"
#include "engine/render/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

namespace ovf {

// The dimming layer drawn directly under the topmost popup; a tap on it goes to the popups manager.
class PopupOverlay : public engine::Component {
  public:
    static constexpr float FADE_ANIMATION_DURATION_ = 0.25f;

    void Init();
    void ToggleDisplay(bool display, bool instant);
    void HandleOverlayClicked();

  private:
    void Blend_(float amount);

    engine::Handle<engine::Image> image_;
    engine::Color visibleColor_;
    engine::Color invisibleColor_;
};

// The popup layer of a view canvas: popup instances become its children (the later, the higher).
class PopupsUIRoot : public engine::Component {
  public:
    void Init();
    engine::CanvasGroup* canvasGroup() const { return canvasGroup_.get(); }
    PopupOverlay* overlay() const { return overlay_.get(); }

  private:
    engine::Handle<engine::CanvasGroup> canvasGroup_;
    engine::Handle<PopupOverlay> overlay_;
};

}  // namespace ovf
