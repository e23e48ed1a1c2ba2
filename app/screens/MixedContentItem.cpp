/*
 * Fills a row from a lint and carries its sideways position from one hide to the next show, unless
 * the views manager asks for a reset, which starts it at 0.
 */
#include "app/screens/MixedContentItem.h"

#include "app/screens/MoreFoodMixedContentItem.h"
#include "app/ui/ViewsManager.h"
#include "engine/ui/Text.h"

namespace ovf {

void MixedContentItem::Init_() { InitRow_(); }

void MixedContentItem::SetContent(Ref<Lint> lintIn, int itemIndexIn) {
    Init_();
    if (!lintIn) return;
    if (engine::Text* header = headerText()) header->text(lintIn->title);
    PlaceCategoryIcon_(lintIn->title);
    AddTiles_(TILE_TEMPLATE, lintIn->items, mixedContentItems_);
    ChangeColor_(itemIndexIn);
}

void MixedContentItem::Show() {
    SetNormalizedScrollPosition(ViewsManager::Instance()->resetMainMenuScrollPositions() ? 0.0f : prevScrollPosition_);
    WatchPictures_();
}

void MixedContentItem::HandleHideAnimationCompleted() {
    StopWatchingPictures_();
    // Read before the tiles go, as the position is relative to the content they fill.
    prevScrollPosition_ = normalizedScrollPosition();
    ReleaseTiles_(mixedContentItems_);
}

}  // namespace ovf
