/*
 * Settles a horizontal scroll view on whole pages. UpdateLayout sizes and places the pages,
 * PagePosition gives the content x that shows a page, and GoToPage moves there at once or with a
 * tween. A drag stops the running tween when it begins and picks its page when it ends. The layout
 * must be done before positions are asked for, since they are measured from the pages' actual
 * rectangles.
 */
#include "engine/widgets/SnapScroll.h"

#include <algorithm>
#include <cmath>

#include "engine/loop/Time.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// Page numbers follow child order and skip inactive children, so hiding one shifts the numbers
// after it.
std::vector<RectTransform*> Pages(RectTransform* content) {
    std::vector<RectTransform*> pages;
    if (!content) return pages;
    for (const auto& child : content->element().children())
        if (child->activeSelf())
            if (auto* rt = child->GetComponent<RectTransform>()) pages.push_back(rt);
    return pages;
}
}  // namespace

// With inertia and the elastic edges off, the snap tween alone settles the content after a drag.
SnapScroll::SnapScroll() {
    horizontal(true);
    vertical(false);
    inertia(false);
    movementType(MovementType::Unrestricted);
}

int SnapScroll::pageCount() const {
    return static_cast<int>(Pages(content()).size());
}

void SnapScroll::Start() {
    UpdateLayout();
    GoToPage(startingPage_, false);
}

// The content's x at which the page's left edge meets the viewport's.
float SnapScroll::PagePosition(int page) {
    auto pages = Pages(content());
    RectTransform* view = viewport();
    if (pages.empty() || !view || !content()) return content() ? content()->anchoredPosition().x : 0;
    page = std::clamp(page, 0, static_cast<int>(pages.size()) - 1);
    RectTransform* p = pages[page];
    float left = RectTransform::ConvertPoint(*p, *view, p->rect().min()).x;
    // Shifts the content by the gap between the two edges, so the answer does not depend on the
    // current scroll. With the viewport's left at 0 and a page 600 along, content at 0 gives 0 -
    // 600, and content at -300 gives -300 - 300, both -600.
    return content()->anchoredPosition().x + (view->rect().x - left);
}

int SnapScroll::NearestPage() {
    int best = currentPage_;
    float bestDistance = 1e30f;
    float x = content() ? content()->anchoredPosition().x : 0;
    for (int i = 0; i < pageCount(); ++i) {
        float d = std::fabs(PagePosition(i) - x);
        // A tie goes to the lower page number.
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

void SnapScroll::GoToPage(int page, bool animated) {
    RectTransform* c = content();
    int count = pageCount();
    if (!c || count == 0) return;
    page = std::clamp(page, 0, count - 1);
    Tweens::Stop(snap_);
    StopMovement();
    float target = PagePosition(page);
    if (animated && TweenSystem::current() && snapDuration_ > 0) {
        snap_ = Tweens::MoveX(c, target, snapDuration_).ease(Ease::OutCubic).ignoreTimeScale(true);
    } else {
        c->anchoredPosition({target, c->anchoredPosition().y});
        UpdateBounds();
    }
    // The page counts as changed when the move starts, not when the tween ends. It is stored
    // before the event, so listeners read the new number.
    if (page != currentPage_) {
        currentPage_ = page;
        onPageChanged.Raise(page);
    }
}

void SnapScroll::UpdateLayout() {
    RectTransform* c = content();
    RectTransform* view = viewport();
    if (!c || !view) return;
    float width = view->rect().width;
    laidOutWidth_ = width;
    auto pages = Pages(c);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        RectTransform* p = pages[i];
        // Anchored to the content's left edge and stretched over its full height, so only the
        // width is set. At a width of 300, three pages start at 0, 300 and 600 in a content 900
        // wide.
        p->anchorMin({0, 0});
        p->anchorMax({0, 1});
        p->pivot({0, 0.5f});
        p->sizeDelta({width, 0});
        p->anchoredPosition({width * static_cast<float>(i), 0});
    }
    c->SetSizeWithCurrentAnchors(Axis::Horizontal, width * static_cast<float>(pages.size()));
    if (!pages.empty()) GoToPage(std::min(currentPage_, static_cast<int>(pages.size()) - 1), false);
}

void SnapScroll::LateUpdate() {
    // A width change during a drag waits until the drag is over, as laying out would jump the
    // content under the finger. Only the width is compared: after adding or removing pages, call
    // UpdateLayout.
    if (RectTransform* view = viewport(); view && view->rect().width != laidOutWidth_ && !dragging())
        UpdateLayout();
    ScrollRect::LateUpdate();
}

void SnapScroll::BeginOwnDrag(PointerEventData&) {
    // Otherwise the tween would go on moving the content against the drag.
    Tweens::Stop(snap_);
    dragStartPage_ = currentPage_;
    dragStartX_ = content() ? content()->anchoredPosition().x : 0;
    dragStartTime_ = Time::unscaledTime();
}

void SnapScroll::EndOwnDrag(PointerEventData& data) {
    int page = NearestPage();
    RectTransform* view = viewport();
    // A quick flick turns one page even when it moved less than half a page.
    (void)data;
    // The drag's own average speed tells a flick: the smoothed velocity lags behind a short, quick one.
    float moved = (content() ? content()->anchoredPosition().x : 0) - dragStartX_;
    // Counts the current frame too, and the lower limit keeps a drag that starts and ends at once
    // from dividing by zero.
    double seconds = std::max(1.0 / 120, Time::unscaledTime() - dragStartTime_ + Time::unscaledDeltaTime());
    float speed = static_cast<float>(moved / seconds);
    // Moving -60 units in 0.1 seconds is a speed of -600, past the default 400, so the next page
    // is chosen. If the drag already reached another page, no extra one is added. GoToPage clamps
    // a step past either end.
    if (page == dragStartPage_ && std::fabs(speed) > flickSpeed_ && std::fabs(moved) > 16 && view)
        page += speed < 0 ? 1 : -1;
    GoToPage(page, true);
}

}  // namespace engine
