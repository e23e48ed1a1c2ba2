#pragma once

#include <string>
#include <vector>

#include "app/backend/records/Common.h"
#include "app/screens/RowScroll.h"
#include "engine/render/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Element.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/widgets/ScrollRect.h"

namespace ovf {

// What the two kinds of home feed rows share: a top panel with the row's icon and title, a coloured
// bottom panel that scrolls its tiles sideways inside the feed, and the tiles' instances.
class FeedRow : public engine::Component {
  public:
    static constexpr const char* CATEGORY_ICON_PREFIX = "UI/Home/Icons/CategoryIcon_";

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
    template <class Tile>
    static void ShowTiles_(const std::vector<engine::Handle<Tile>>& tiles) {
        for (const auto& handle : tiles)
            if (Tile* tile = handle.get()) tile->Show();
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
};

}  // namespace ovf
