#include "app/personal/TimersView.h"

#include "app/device/AnalyticsManager.h"
#include "app/personal/TimerItem.h"
#include "app/personal/TimersManager.h"
#include "engine/scene/Element.h"

namespace ovf {

void TimersView::Init_() {
    AnimatedView::Init_();
    if (engine::Element* item = element().Find("ContentPanel/TimerItem")) timerItem_ = item->GetComponent<TimerItem>();
}

void TimersView::PrepareForShow() {
    AnalyticsManager::TrackView("", "", "", "timer", AnalyticsManager::EVENT_TYPE_INDEX);
    View::PrepareForShow();
    if (TimerItem* item = timerItem_.get())
        item->SetContent(static_cast<float>(TimersManager::GENERIC_TIMER_DEFAULT_TIME), TimersManager::GENERERIC_TIMER_SAVE_ID);
    HandlePrepareForShowCompleted_();
}

void TimersView::HandleHideAnimationCompleted_() {
    // The widget lets go of the timer, which keeps running; the next showing picks it up again.
    if (TimerItem* item = timerItem_.get()) item->HandleHideAnimationCompleted();
    AnimatedView::HandleHideAnimationCompleted_();
}

}  // namespace ovf
