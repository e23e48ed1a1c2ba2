#pragma once

#include "engine/tween/Tween.h"
#include "engine/widgets/ScrollRect.h"

namespace engine {

// A horizontal pager: the pages are the content's active children, each as wide as the viewport. After
// a drag it moves to the nearest page (or, after a quick flick, the next one in the flick's direction).
class SnapScroll : public ScrollRect {
  public:
    SnapScroll();

    int pageCount() const;
    int currentPage() const { return currentPage_; }
    bool notOnFirstPage() const { return currentPage_ > 0; }
    // Moves to a page (clamped to the pages there are); animated over `snapDuration` unless not asked.
    void GoToPage(int page, bool animated = true);
    void NextPage() { GoToPage(currentPage_ + 1); }
    void PreviousPage() { GoToPage(currentPage_ - 1); }
    // Sizes the pages to the viewport, lines them up and returns to the current page.
    void UpdateLayout();

    float snapDuration() const { return snapDuration_; }
    void snapDuration(float s) { snapDuration_ = s; }
    // Canvas units per second above which a drag counts as a flick.
    float flickSpeed() const { return flickSpeed_; }
    void flickSpeed(float v) { flickSpeed_ = v; }
    int startingPage() const { return startingPage_; }
    void startingPage(int p) { startingPage_ = p; }

    Event<int> onPageChanged;

    void Start() override;
    // Lines the pages up again whenever the viewport's width changes (a rotation, the first layout).
    void LateUpdate() override;

  protected:
    void BeginOwnDrag(PointerEventData&) override;
    void EndOwnDrag(PointerEventData&) override;

  private:
    float PagePosition(int page);
    int NearestPage();

    int currentPage_ = 0;
    int startingPage_ = 0;
    int dragStartPage_ = 0;
    float snapDuration_ = 0.25f;
    float flickSpeed_ = 400;
    TweenHandle snap_;
    float laidOutWidth_ = -1;
    float dragStartX_ = 0;
    double dragStartTime_ = 0;
};

}  // namespace engine
