/*
 * Runs one horizontal row of tiles inside a vertically scrolling feed, and asks for or releases
 * tile pictures by their distance from the screen. WatchPictures_ subscribes to both scrolls, and
 * each movement leads to UpdatePictures, which measures the row and then its tiles. Two areas are
 * used: tiles in the near one show their picture, tiles outside the kept one release it, and tiles
 * between them stay as they are. The header icon and the tiles are template instances that go back
 * to the resources manager.
 */
#include "app/screens/FeedRow.h"

#include <algorithm>

#include "app/backend/records/Category.h"
#include "app/core/CategoriesManager.h"
#include "app/core/ResourcesManager.h"
#include "app/screens/ElementPaths.h"
#include "app/screens/FeedTile.h"
#include "app/screens/RowScroll.h"
#include "engine/scene/Element.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace ovf {

namespace {
// The area `views` views around the screen: sideways by the row's view width, up and down by the
// feed's view height.
engine::Rect Around(const engine::Rect& across, const engine::Rect& along, float views) {
    // With views at 1, a row view from 0 to 100 across reaches from -100 to 200.
    return engine::Rect::MinMax(across.xMin() - views * across.width, along.yMin() - views * along.height,
                                across.xMax() + views * across.width, along.yMax() + views * along.height);
}

// Rectangles that only touch at an edge count as overlapping.
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.xMin() <= b.xMax() && b.xMin() <= a.xMax() && a.yMin() <= b.yMax() && b.yMin() <= a.yMax();
}
}  // namespace

void FeedRow::InitRow_() {
    if (initialized_) return;
    engine::Element& root = element();
    topPanel_ = root.Find("TopPanel");
    headerText_ = FindComponent<engine::Text>(root, "TopPanel/Text");
    panel_ = FindComponent<engine::Image>(root, "BottomPanel");
    scrollRectNested_ = FindComponent<RowScroll>(root, "BottomPanel");
    scrollContent_ = root.Find("BottomPanel/ScrollContent");
    initialized_ = true;
}

// Only stored here: the row starts listening to this scroll at the next WatchPictures_.
void FeedRow::SetScrollRectNestedParentScrollRect(engine::ScrollRect* scrollRect) { parentScrollRect_ = scrollRect; }

void FeedRow::SetNormalizedScrollPosition(float normalizedScrollPosition) {
    RowScroll* scroll = scrollRectNested_.get();
    engine::Element* content = scrollContent_.get();
    if (scroll == nullptr || content == nullptr) return;
    // A row made while the feed was hidden has not been laid out yet; its width must be known first.
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(content->GetComponent<engine::RectTransform>());
    // Movement left over from an earlier scroll would otherwise carry the row away from the
    // position set next.
    scroll->StopMovement();
    scroll->horizontalNormalizedPosition(std::clamp(normalizedScrollPosition, 0.0f, 1.0f));
}

float FeedRow::normalizedScrollPosition() const {
    RowScroll* scroll = scrollRectNested_.get();
    return scroll ? scroll->horizontalNormalizedPosition() : 0.0f;
}

// The title is turned into an id through a temporary Category, and an id that is not among the
// available ones gets the default category's icon. The previous icon is released first, so
// repeated calls do not pile up icons.
void FeedRow::PlaceCategoryIcon_(const std::string& title) {
    ReleaseIcon_();
    engine::Element* top = topPanel_.get();
    if (top == nullptr) return;
    Category category;
    category.title = title;
    const std::string id = category.titleAsID();
    const auto& available = CategoriesManager::Instance()->availableCategoryIDs();
    const bool known = std::find(available.begin(), available.end(), id) != available.end();
    engine::Element* icon = ResourcesManager::Instance()->GetResourceInstance(
        std::string(CATEGORY_ICON_PREFIX) + (known ? id : std::string(CategoriesIds::DEFAULT_CATEGORY_ID)));
    if (icon == nullptr) return;
    icon->SetParent(top, 0);
    icon_ = icon;
}

void FeedRow::ReleaseIcon_() {
    if (engine::Element* icon = icon_.get()) ResourcesManager::Instance()->RemoveResourceInstance(icon, false);
    icon_ = nullptr;
}

void FeedRow::ChangeColor_(int index) {
    engine::Image* image = panel_.get();
    // A negative index or an empty palette leaves the panel's colour as it is.
    if (image == nullptr || panelColors.empty() || index < 0) return;
    image->color(panelColors[static_cast<std::size_t>(index) % panelColors.size()]);
}

void FeedRow::ReleaseTile_(engine::Element& tile) { ResourcesManager::Instance()->RemoveResourceInstance(&tile, false); }

engine::Element* FeedRow::AddTile_(const char* templatePath) {
    engine::Element* content = scrollContent_.get();
    // Checked before an instance is requested, so none is taken without a parent to hold it.
    if (content == nullptr) return nullptr;
    engine::Element* tile = ResourcesManager::Instance()->GetResourceInstance(templatePath);
    if (tile != nullptr) tile->SetParent(content);
    return tile;
}

void FeedRow::WatchPictures_() {
    // Dropping earlier subscriptions first keeps a repeated call from adding the handlers twice.
    StopWatchingPictures_();
    watching_ = true;
    if (RowScroll* row = scrollRectNested_.get()) row->onValueChanged.Add(this, &FeedRow::HandleScrolled_);
    if (engine::ScrollRect* feed = parentScrollRect_.get()) {
        feed->onValueChanged.Add(this, &FeedRow::HandleScrolled_);
        // Remembered separately because parentScrollRect_ may be replaced before the handler is
        // removed, and removal must reach the scroll that was subscribed to.
        watchedFeed_ = feed;
    }
    UpdatePictures();
    // The update just made may have measured tiles before this frame's layout placed them, so a
    // second one runs at the end of the frame.
    if (element().activeInHierarchy()) settling_ = StartRoutine(UpdatePicturesAtEndOfFrame_());
}

// Ends the subscriptions and the pending routine, but leaves the tiles' pictures as they are.
void FeedRow::StopWatchingPictures_() {
    if (!watching_) return;
    watching_ = false;
    anyPictureAsked_ = false;
    StopRoutine(settling_);
    if (RowScroll* row = scrollRectNested_.get()) row->onValueChanged.Remove(this, &FeedRow::HandleScrolled_);
    if (engine::ScrollRect* feed = watchedFeed_.get()) feed->onValueChanged.Remove(this, &FeedRow::HandleScrolled_);
    watchedFeed_ = nullptr;
}

engine::Routine FeedRow::UpdatePicturesAtEndOfFrame_() {
    co_await engine::EndOfFrame{};
    UpdatePictures();
}

void FeedRow::HandleScrolled_(engine::Vector2) { UpdatePictures(); }

void FeedRow::UpdatePictures() {
    engine::Element* content = scrollContent_.get();
    RowScroll* row = scrollRectNested_.get();
    if (!watching_ || content == nullptr || row == nullptr) return;
    const engine::Rect across = row->viewport()->worldRect();
    const engine::ScrollRect* feed = watchedFeed_.get();
    // Without a feed, the row's own viewport also sets the vertical range.
    const engine::Rect along = feed ? feed->viewport()->worldRect() : across;
    const engine::Rect near = Around(across, along, PICTURES_NEAR_VIEWS);
    const engine::Rect kept = Around(across, along, PICTURES_KEPT_VIEWS);
    // A row far from the screen has every tile far from it: it lets them go without measuring each.
    const engine::Rect whole = GetComponent<engine::RectTransform>()->worldRect();
    const bool rowNear = Overlap(whole, near);
    const bool rowKept = Overlap(whole, kept);
    // A row outside the near area goes on only when it has also left the kept area and some tile
    // still has its picture asked for; that pass releases them. Otherwise scroll events end here
    // without visiting the tiles.
    if (!rowNear && (!anyPictureAsked_ || rowKept)) return;
    bool anyAsked = false;
    for (const auto& child : content->children()) {
        auto* tile = child->activeSelf() ? child->GetComponent<FeedTile>() : nullptr;
        if (tile == nullptr) continue;
        if (rowKept) {
            const engine::Rect place = child->GetComponent<engine::RectTransform>()->worldRect();
            if (Overlap(place, near))
                tile->ShowPicture();
            else if (!Overlap(place, kept))
                tile->ReleasePicture();
        } else {
            tile->ReleasePicture();
        }
        anyAsked = anyAsked || tile->pictureAsked();
    }
    // Once no tile has a picture asked for, later calls for a distant row return early.
    anyPictureAsked_ = anyAsked;
}

// The scrolls' handlers point at this row, and the feed can outlive it, so they are removed before
// it goes.
void FeedRow::OnDestroy() { StopWatchingPictures_(); }

}  // namespace ovf
