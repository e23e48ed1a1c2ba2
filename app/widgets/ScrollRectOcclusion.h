#pragma once

#include <cstddef>
#include <vector>

#include "engine/render/Geometry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Fitters.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/widgets/ScrollRect.h"

namespace ovf {

// Culling for long scroll lists, on the scroll view's element: entries far outside the visible area
// are made inactive so that only what can be seen is drawn. Entry 0 is the list's fixed header.
//
// Hosts call Prepare() once (it takes the content's current children as the entries), AddItem per
// entry and then Refresh() when filled, RemoveItem + Refresh() when an entry goes, CleanUpList() when
// the list hides. While the list scrolls, the content's layout components are off, so activating
// entries moves nothing; Refresh() turns them on again and lays the content out at once.
//
// An entry is in range when its centre lies within the margin of the scroll view's centre: vertically
// half the view's height plus two heights of entry 1, horizontally half the view's width plus the width
// of entry 0. An entry that comes back into range is made active and, except the header, its
// ScrollRectItem is shown, once per return. A list of fewer than two entries is left as it is.
class ScrollRectOcclusion : public engine::Component {
  public:
    // Takes part in no behaviour; kept for the layouts that set it.
    static constexpr int DISABLE_THRESHOLD = 600;
    bool InitByUser = false;

    void Prepare();
    void AddItem(engine::RectTransform* item);
    void RemoveItem(engine::RectTransform* removedItem);
    void Refresh();
    // Removes every entry but the header.
    void CleanUpList();
    void EnableGridComponents();
    void DisableGridComponents();
    // The scroll view's position changed (its onValueChanged).
    void OnScroll(engine::Vector2 pos);
    // While the layout is off, a scroll view of another size (the phone turned) would keep the entries
    // where and as wide as they were: the list is laid out again at once and culled at the new size.
    void LateUpdate() override;

    std::size_t itemCount() const { return items_.size(); }
    engine::RectTransform* item(std::size_t index) const;
    bool hasDisabledGridComponents() const { return hasDisabledGridComponents_; }
    float disableMarginX() const { return disableMarginX_; }
    float disableMarginY() const { return disableMarginY_; }

    void OnDestroy() override;

  private:
    struct Entry {
        engine::Handle<engine::RectTransform> rect;
        // Shown since it last came into range: a return shows it once, not on every scroll step.
        bool shown = false;
    };

    // Where the view and the content lie, taken once per scroll step.
    struct Measure {
        engine::Vector2 viewCentre;
        engine::Affine worldToView;
        engine::RectTransform* content = nullptr;
        engine::Rect contentRect;
        engine::Affine contentToView;
    };
    Measure MeasureFrom() const;
    // The entry's centre in the scroll view's space, measured from the view's centre.
    engine::Vector2 OffsetFromViewCentre(const engine::RectTransform& entry, const Measure& measure) const;
    void SetInRange(Entry& entry, std::size_t index, bool inRange);
    void StopListening();

    engine::Handle<engine::ScrollRect> scrollRect_;
    engine::Handle<engine::ContentSizeFitter> contentSizeFitter_;
    engine::Handle<engine::VerticalLayoutGroup> verticalLayoutGroup_;
    engine::Handle<engine::HorizontalLayoutGroup> horizontalLayoutGroup_;
    engine::Handle<engine::GridLayoutGroup> gridLayoutGroup_;
    bool isVertical_ = false;
    bool isHorizontal_ = false;
    float disableMarginX_ = 0;
    float disableMarginY_ = 0;
    // The scroll view's size when the layout went off.
    engine::Vector2 disabledViewSize_;
    bool hasDisabledGridComponents_ = false;
    std::vector<Entry> items_;
};

}  // namespace ovf
