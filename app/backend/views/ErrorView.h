#pragma once

#include "app/ui/AnimatedView.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Text.h"
#include "engine/widgets/Button.h"

namespace ovf {

// The view a failed home feed leads to: it explains, counts down ten seconds and then offers a retry
// that opens the home feed again. Back asks whether to close the app.
class ErrorView : public AnimatedView {
  public:
    static constexpr int RETRY_COOLDOWN_DURATION_ = 10;

    void Init_() override;
    void PrepareForShow() override;
    void Show() override;
    void Hide() override;
    void GoBack() override;
    void HandleShowAnimationCompleted_() override;
    void HandleHideAnimationCompleted_() override;

    void HandleRetryButtonClicked();
    void HandleOnSecondPassed_();

    int remainingCooldown() const { return remainingCooldown_; }

  private:
    void ScheduleNextSecond_();
    void ShowCooldownLine_(bool shown);

    int remainingCooldown_ = RETRY_COOLDOWN_DURATION_;
    double cooldownStartTime_ = 0;
    engine::Handle<engine::Text> headerText_;
    engine::Handle<engine::Text> explanationText_;
    engine::Handle<engine::Button> retryButton_;
    engine::Handle<engine::Text> cooldownText_;
};

// The view a too-old app leads to: the only ways on are the app store and closing the app.
class UpdateRequiredView : public AnimatedView {
  public:
    void Init_() override;
    void PrepareForShow() override;
    void GoBack() override;
    void HandleHideAnimationCompleted_() override;

    void HandleUpdateButtonClicked();

  private:
    engine::Handle<engine::Text> headerText_;
    engine::Handle<engine::Text> explanationText_;
    engine::Handle<engine::Text> updateButtonText_;
};

// Makes both views and their button handlers known to layout files.
void RegisterBackendViews();

}  // namespace ovf
