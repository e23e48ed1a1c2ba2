#pragma once

#include "app/ui/View.h"

namespace ovf {

// A view that fades in and out under the fade overlay of the current canvas; every view of the app
// derives from it. On its own (in the scene as <AnimatedView/>) it is a complete simple view: it is
// ready at once, shows with the fade, re-enables input at the end of its show animation and goes back
// by the back rules. Views that wait for content override PrepareForShow and call
// View::PrepareForShow, reporting completion when their content is in.
class AnimatedView : public View {
  public:
    void PrepareForShow() override;
    void Show() override;
    void GoBack() override;
    void StartShowAnimation_() override;
    void StartHideAnimation_() override;
    void HandleShowAnimationCompleted_() override;
    void HandleHideAnimationCompleted_() override;

  protected:
    // Whether the end of the show animation re-enables input; a view with an extra animation of its own
    // answers false and enables input when that ends.
    virtual bool EnablesInteractionWhenShown_() const { return true; }
    // The back rule every ordinary view follows: log, then the view the rules name.
    void GoBackToBackView_();

  private:
    // Bound once per animation so that the overlay calls this view's own (possibly overridden) handler.
    void OverlayShown_() { HandleShowAnimationCompleted_(); }
    void OverlayHidden_() { HandleHideAnimationCompleted_(); }
};

}  // namespace ovf
