/*
 * Keeps long scroll lists cheap by deactivating entries far from the visible part. Prepare
 * collects the content's children and subscribes to the scroll event; the first scroll step then
 * measures the margins and switches the layout groups off, and each step compares every entry's
 * centre with the view's centre. Item 0 is the header: it is hidden and shown like the rest but
 * never gets Show(). Refresh brings back all entries and the layout, after which the next scroll
 * step measures afresh.
 */
#include "app/widgets/ScrollRectOcclusion.h"

#include <algorithm>

#include "app/widgets/ScrollRectItem.h"
#include "engine/ui/Fitters.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/widgets/ScrollRect.h"

namespace ovf {

using engine::RectTransform;

void ScrollRectOcclusion::Prepare() {
    // Prepare may be called again; dropping the old subscription first keeps OnScroll from being
    // called twice per scroll step.
    StopListening();
    items_.clear();
    auto* scrollRect = GetComponent<engine::ScrollRect>();
    if (scrollRect == nullptr) return;
    scrollRect_ = engine::Handle<engine::ScrollRect>(scrollRect);
    scrollRect->onValueChanged.Add(this, &ScrollRectOcclusion::OnScroll);
    isHorizontal_ = scrollRect->horizontal();
    isVertical_ = scrollRect->vertical();
    RectTransform* content = scrollRect->content();
    if (content == nullptr) return;
    engine::Element& contentElement = content->element();
    for (const auto& child : contentElement.children())
        if (auto* rect = child->GetComponent<RectTransform>())
            items_.push_back({engine::Handle<RectTransform>(rect)});
    verticalLayoutGroup_ = engine::Handle<engine::VerticalLayoutGroup>(
        contentElement.GetComponent<engine::VerticalLayoutGroup>());
    horizontalLayoutGroup_ = engine::Handle<engine::HorizontalLayoutGroup>(
        contentElement.GetComponent<engine::HorizontalLayoutGroup>());
    gridLayoutGroup_ =
        engine::Handle<engine::GridLayoutGroup>(contentElement.GetComponent<engine::GridLayoutGroup>());
    contentSizeFitter_ =
        engine::Handle<engine::ContentSizeFitter>(contentElement.GetComponent<engine::ContentSizeFitter>());
}

void ScrollRectOcclusion::AddItem(RectTransform* item) {
    if (item != nullptr) items_.push_back({engine::Handle<RectTransform>(item)});
}

void ScrollRectOcclusion::RemoveItem(RectTransform* removedItem) {
    // Only the list entry goes, the element is left as it is. Entries whose element is already
    // destroyed compare as null, so passing null clears those out.
    std::erase_if(items_, [removedItem](const Entry& e) { return e.rect.get() == removedItem; });
}

RectTransform* ScrollRectOcclusion::item(std::size_t index) const {
    return index < items_.size() ? items_[index].rect.get() : nullptr;
}

// Entries are activated before the rebuild so that the layout counts them all. The shown flags
// stay, so an entry that was in range does not get a second Show() from this.
void ScrollRectOcclusion::Refresh() {
    for (Entry& entry : items_)
        if (RectTransform* rect = entry.rect.get()) rect->element().SetActive(true);
    EnableGridComponents();
    if (auto* scrollRect = scrollRect_.get())
        if (RectTransform* content = scrollRect->content())
            engine::LayoutRebuilder::ForceRebuildLayoutImmediate(content);
}

void ScrollRectOcclusion::CleanUpList() {
    // Keeps the header and forgets the other entries; their elements are not touched.
    if (items_.size() > 1) items_.erase(items_.begin() + 1, items_.end());
}

void ScrollRectOcclusion::EnableGridComponents() {
    if (auto* c = verticalLayoutGroup_.get()) c->enabled(true);
    if (auto* c = horizontalLayoutGroup_.get()) c->enabled(true);
    if (auto* c = gridLayoutGroup_.get()) c->enabled(true);
    if (auto* c = contentSizeFitter_.get()) c->enabled(true);
    // Makes the next OnScroll measure the margins again and switch the groups off once more.
    hasDisabledGridComponents_ = false;
}

// Fixes the margins for the current view size, then freezes the layout so that hiding an entry
// does not move the others.
void ScrollRectOcclusion::DisableGridComponents() {
    const engine::Vector2 viewSize = GetComponent<RectTransform>()->rect().size();
    disabledViewSize_ = viewSize;
    if (isVertical_ && items_.size() >= 2)
        if (RectTransform* first = items_[1].rect.get())
            disableMarginY_ = viewSize.y / 2 + 2 * first->rect().height;
    if (isHorizontal_ && !items_.empty())
        if (RectTransform* header = items_[0].rect.get())
            disableMarginX_ = viewSize.x / 2 + header->rect().width;
    if (auto* c = verticalLayoutGroup_.get()) c->enabled(false);
    if (auto* c = horizontalLayoutGroup_.get()) c->enabled(false);
    if (auto* c = gridLayoutGroup_.get()) c->enabled(false);
    if (auto* c = contentSizeFitter_.get()) c->enabled(false);
    hasDisabledGridComponents_ = true;
}

// Gathers what is the same for every entry in one scroll step. Without a content rectangle
// m.content is left unset, and each entry is then measured through world space.
ScrollRectOcclusion::Measure ScrollRectOcclusion::MeasureFrom() const {
    const RectTransform& view = *GetComponent<RectTransform>();
    Measure m;
    m.viewCentre = view.rect().center();
    m.worldToView = view.localToWorld().Inverse();
    if (auto* scrollRect = scrollRect_.get())
        if (RectTransform* content = scrollRect->content()) {
            m.content = content;
            m.contentRect = content->rect();
            m.contentToView = m.worldToView * content->localToWorld();
        }
    return m;
}

engine::Vector2 ScrollRectOcclusion::OffsetFromViewCentre(const RectTransform& entry, const Measure& m) const {
    // Entries are the content's children: one step from the content's rectangle, measured once a
    // scroll step, rather than a climb to the canvas for each of a thousand entries.
    if (m.content != nullptr && entry.element().parent() == &m.content->element()) {
        const engine::Rect own = entry.RectIn(m.contentRect.size());
        // Takes the entry's centre to the content's space, then to the view's, where the view's
        // centre is subtracted. The fallback below reaches the same space by way of world
        // coordinates.
        return m.contentToView.Apply(entry.LocalToParentIn(m.contentRect).Apply(own.center())) - m.viewCentre;
    }
    return m.worldToView.Apply(entry.TransformPoint(entry.rect().center())) - m.viewCentre;
}

void ScrollRectOcclusion::SetInRange(Entry& entry, std::size_t index, bool inRange) {
    RectTransform* rect = entry.rect.get();
    if (rect == nullptr) return;
    engine::Element& element = rect->element();
    if (!inRange) {
        element.SetActive(false);
        // Cleared so that the entry gets Show() again when it comes back into range.
        entry.shown = false;
        return;
    }
    element.SetActive(true);
    if (index == 0 || entry.shown) return;
    // Set before Show(), which comes last: Show() may change items_, and the reference to this
    // entry may then no longer be valid.
    entry.shown = true;
    if (auto* scrollItem = element.GetComponent<ScrollRectItem>()) scrollItem->Show();
}

// The scroll position is not used, since offsets are measured from the transforms; LateUpdate can
// therefore pass an empty value.
void ScrollRectOcclusion::OnScroll(engine::Vector2 /*pos*/) {
    // Without at least the header and one entry there is nothing to measure the margins by, and
    // nothing worth hiding: a list that holds only its header keeps it wherever it is.
    if (items_.size() < 2) return;
    if (!hasDisabledGridComponents_) DisableGridComponents();
    // Showing an entry may change the list (a card that removes itself): the walk stops there, and the
    // next scroll step measures the new list.
    const Measure measure = MeasureFrom();
    const std::size_t count = items_.size();
    for (std::size_t i = 0; i < count && items_.size() == count; ++i) {
        Entry& entry = items_[i];
        RectTransform* rect = entry.rect.get();
        if (rect == nullptr) continue;
        const engine::Vector2 p = OffsetFromViewCentre(*rect, measure);
        // The limits count as inside: with a margin of 900, offsets of -900 and 900 stay active
        // and 901 is hidden.
        const bool inY = -disableMarginY_ <= p.y && p.y <= disableMarginY_;
        const bool inX = -disableMarginX_ <= p.x && p.x <= disableMarginX_;
        // Only axes that scroll are tested, as the margin of the other one is never measured. A
        // list that scrolls both ways needs both to fit, and one that scrolls neither way hides
        // nothing.
        if (isVertical_ && !isHorizontal_)
            SetInRange(entry, i, inY);
        else if (isVertical_)
            SetInRange(entry, i, inY && inX);
        else if (isHorizontal_)
            SetInRange(entry, i, inX);
    }
}

// With the layout groups off, a resized view would keep its old positions and margins. Refresh
// lays the list out for the new size, and OnScroll then measures and freezes it again. While the
// groups are on there is nothing to redo.
void ScrollRectOcclusion::LateUpdate() {
    if (!hasDisabledGridComponents_) return;
    if (GetComponent<RectTransform>()->rect().size() == disabledViewSize_) return;
    Refresh();
    OnScroll({});
}

void ScrollRectOcclusion::StopListening() {
    if (auto* scrollRect = scrollRect_.get())
        scrollRect->onValueChanged.Remove(this, &ScrollRectOcclusion::OnScroll);
    // With the handle empty, a second call does nothing, so Prepare and OnDestroy can both call
    // this freely.
    scrollRect_ = {};
}

void ScrollRectOcclusion::OnDestroy() {
    StopListening();
}

}  // namespace ovf
