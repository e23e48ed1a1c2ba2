#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Element.h"

namespace ovf {

// The spinner over a view canvas while the app waits. Waits shorter than 0.7 s show nothing; a
// temporary display that is still up 7 s later reports a time-out and hides itself.
class LoadingOverlay : public engine::Component {
  public:
    static constexpr double DISPLAY_DELAY_ = 0.7;
    static constexpr double TEMPORARY_DISPLAY_DURATION_ = 7.0;
    static constexpr float SPINNING_SPEED_ = 1;  // degrees per frame

    void Init();
    void Show(bool showPermanent, bool showInstant);
    void Hide();
    // Hides the graphics 0.7 s from now while any time-out stays armed (used while the splash is up).
    void DisableGraphics();

    bool spinning() const { return spinning_; }
    bool displayed() const;

    void Update() override;

    void DisplayPermanently_();
    void DisplayTemporarily_();
    void HideGraphics_();
    void HandleTimeout_();

  private:
    void Display_();

    engine::Handle<engine::Element> overlay_;
    engine::Handle<engine::Element> spinner_;
    bool spinning_ = false;
};

}  // namespace ovf
