#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Element.h"
#include "engine/scene/Handle.h"

namespace ovf {

// The top bar of a view canvas: the base holds the back button. The portrait bar derives from it and
// decides per transition which buttons show; the landscape bar only hides or shows its back button.
class TopBar : public engine::Component {
  public:
    virtual void Init();
    // Told before the old view hides, with the name of the view that comes next.
    virtual void PrepareForViewTransition(const std::string& viewToBeShown);
    // Told once the new view has prepared itself, right before it fades in.
    virtual void HandleViewPrepareForShowCompleted();
    // Bound to the back button.
    void HandleBackButtonClicked();

  protected:
    engine::Handle<engine::Element> backButton_;
};

// What every bar button that opens a view does: logs the click as "View." + the current view's name +
// `elementSuffix`, makes the current view the target's back view and shows the target afresh.
void OpenViewFromBar(const char* elementSuffix, const char* target);

// The landscape canvas's top bar: the back button only, which the photo view hides while it needs the
// whole screen.
class TopBarLandscape : public TopBar {
  public:
    // At once, without a fade.
    void ToggleBackButtonDisplay(bool display);
};

// The bottom bar of a view canvas; the base does nothing.
class BottomBar : public engine::Component {
  public:
    virtual void Init() {}
    virtual void ToggleAllButtons(bool /*active*/) {}
    virtual void PrepareForViewTransition(const std::string& /*viewToBeShown*/) {}
};

// The landscape canvas's bottom bar, which holds nothing.
class BottomBarLandscape : public BottomBar {};

// The full-screen video canvas as the view framework sees it: its input gate and whether it is up.
// The video controls derive their canvas from it.
class VideoCanvasBase : public engine::Component {
  public:
    virtual void Init();
    virtual void EnableInteraction();
    virtual void DisableInteraction();
    bool isInteractable() const;
    // Switches the canvas on and off; the video canvas itself also fits and turns the screen.
    virtual void Show() { element().SetActive(true); }
    virtual void Hide() { element().SetActive(false); }
    // Where the video goes in full screen.
    virtual engine::Element* videoHolder() const { return &element(); }
};

}  // namespace ovf
