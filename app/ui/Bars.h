#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Element.h"
#include "engine/scene/Handle.h"

namespace ovf {

// The top bar of a view canvas: the base holds the back button. The portrait and landscape bars
// derive from it and decide per transition which buttons show.
class TopBar : public engine::Component {
  public:
    virtual void Init();
    virtual void PrepareForViewTransition(const std::string& viewToBeShown);  // the base shows what it has
    virtual void HandleViewPrepareForShowCompleted() {}
    // Bound to the back button.
    void HandleBackButtonClicked();

  protected:
    engine::Handle<engine::Element> backButton_;
};

// The bottom bar of a view canvas; the base does nothing.
class BottomBar : public engine::Component {
  public:
    virtual void Init() {}
    virtual void ToggleAllButtons(bool /*active*/) {}
    virtual void PrepareForViewTransition(const std::string& /*viewToBeShown*/) {}
};

// The full-screen video canvas as the view framework sees it: its input gate and whether it is up.
// The video controls derive their canvas from it.
class VideoCanvasBase : public engine::Component {
  public:
    virtual void Init();
    virtual void EnableInteraction();
    virtual void DisableInteraction();
    bool isInteractable() const;
};

}  // namespace ovf
