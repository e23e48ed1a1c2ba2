#pragma once

#include <string>
#include <vector>

#include "app/backend/records/Common.h"
#include "app/screens/RowScroll.h"
#include "engine/loop/Routine.h"
#include "engine/render/Color.h"
#include "engine/render/Geometry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Element.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/widgets/ScrollRect.h"

namespace ovf {

// What the two kinds of home feed rows share: a top panel with the row's icon and title, a coloured
// bottom panel that scrolls its tiles sideways inside the feed, and the tiles' instances.
//
// A tile's picture is asked for only when the tile comes within a view of the screen: a view of the
// feed's height up or down, a view of the row's width sideways. It is let go again when the tile is
// more than PICTURES_KEPT_VIEWS views away, so scrolling back at any normal speed finds the picture
// still there or asks for it a screen ahead. The row looks when it is shown and when its own or the
// feed's scroll view moves or changes size; frames in which nothing moves cost nothing.
class FeedRow : public engine::Component {
  public:
    static constexpr const char* CATEGORY_ICON_PREFIX = "UI/Home/Icons/CategoryIcon_";
    static constexpr float PICTURES_NEAR_VIEWS = 1;
    static constexpr float PICTURES_KEPT_VIEWS = 3;

    // Asks for the pictures of the tiles near the screen and lets go of those far from it.
    void UpdatePictures();
    void OnDestroy() override;

    // The row's horizontal scroll view hands vertical drags to the nearest scroll view above it,
    // which is the feed's; the feed's view is kept for whoever asks.
    void SetScrollRectNestedParentScrollRect(engine::ScrollRect* scrollRect);
    void SetNormalizedScrollPosition(float normalizedScrollPosition);
    float normalizedScrollPosition() const;

    // Authored in the template: the bottom panel's palette, indexed by the row's place in the block.
    std::vector<engine::Color> panelColors;

    engine::Image* panel() const { return panel_.get(); }
    engine::Text* headerText() const { return headerText_.get(); }
    engine::Element* scrollContent() const { return scrollContent_.get(); }
    RowScroll* scrollRectNested() const { return scrollRectNested_.get(); }
    engine::ScrollRect* parentScrollRect() const { return parentScrollRect_.get(); }

  protected:
    void InitRow_();
    // Places the icon of the category with this title (its titleAsID) in the top panel, or the default
    // icon when the category has none of its own.
    void PlaceCategoryIcon_(const std::string& title);
    // Tints the bottom panel with the palette entry at index modulo its size; an empty palette keeps
    // the colour.
    void ChangeColor_(int index);
    // A new tile instance of the template under the scroll content.
    engine::Element* AddTile_(const char* templatePath);
    void ReleaseIcon_();
    static void ReleaseTile_(engine::Element& tile);
    // From a showing on: follows the scroll views and asks for the pictures near the screen now, and
    // once more at the end of the frame, when the frame's layout has placed the row for good.
    void WatchPictures_();
    // Until the next showing; the tiles let their pictures go themselves.
    void StopWatchingPictures_();

    // One tile per entry, in order, each filled with its entry.
    template <class Tile, class Entry>
    void AddTiles_(const char* templatePath, const List<Entry>& entries, std::vector<engine::Handle<Tile>>& tiles) {
        if (!entries) return;
        for (const auto& entry : *entries) {
            engine::Element* instance = AddTile_(templatePath);
            Tile* tile = instance ? instance->GetComponent<Tile>() : nullptr;
            if (tile == nullptr) continue;
            tile->SetContent(entry);
            tiles.emplace_back(tile);
        }
    }
    // Completes each tile's hide, releases it and empties the list.
    template <class Tile>
    static void ReleaseTiles_(std::vector<engine::Handle<Tile>>& tiles) {
        for (const auto& handle : tiles)
            if (Tile* tile = handle.get()) {
                tile->HandleHideAnimationCompleted();
                ReleaseTile_(tile->element());
            }
        tiles.clear();
    }

    engine::Handle<engine::Element> topPanel_;
    engine::Handle<engine::Image> panel_;
    engine::Handle<engine::Text> headerText_;
    engine::Handle<engine::Element> scrollContent_;
    engine::Handle<RowScroll> scrollRectNested_;
    engine::Handle<engine::ScrollRect> parentScrollRect_;
    engine::Handle<engine::Element> icon_;
    bool initialized_ = false;

  private:
    void HandleScrolled_(engine::Vector2 position);
    engine::Routine UpdatePicturesAtEndOfFrame_();

    engine::Handle<engine::ScrollRect> watchedFeed_;
    engine::RoutineHandle settling_;
    bool watching_ = false;
    // Whether a tile may hold a picture; a row far from the screen with none is not walked.
    bool anyPictureAsked_ = false;
};

}  // namespace ovf
