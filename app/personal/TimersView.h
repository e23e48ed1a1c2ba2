#pragma once

#include "app/personal/TimerItem.h"
#include "app/ui/AnimatedView.h"
#include "engine/scene/Handle.h"

namespace ovf {

// "TimersView": the general kitchen timer of 20 minutes ("GenericTimer") in one timer widget.
class TimersView : public AnimatedView {
  public:
    void Init_() override;
    void PrepareForShow() override;
    void HandleHideAnimationCompleted_() override;

    TimerItem* timerItem() const { return timerItem_.get(); }

  private:
    engine::Handle<TimerItem> timerItem_;
};

}  // namespace ovf
