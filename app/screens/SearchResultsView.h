#pragma once

#include "app/screens/BasicRecipesListItem.h"
#include "app/ui/AnimatedView.h"
#include "engine/render/Geometry.h"
#include "engine/scene/Handle.h"

#include "engine/scene/Element.h"
#include "engine/ui/Text.h"

namespace ovf {

// The search results, "SearchResultsView": the recipes of WWWManager.lastSearchRequest as a list of
// recipe cards under the term searched for. Scrolling near the list's foot asks for the next page, one
// request at a time, until a page comes back empty. Coming back from a recipe opened here shows the
// same cards at the same place without asking again.
class SearchResultsView : public AnimatedView {
  public:
    // How near the foot of the list (in list units) the next page is asked for.
    static constexpr float NEXT_PAGE_DISTANCE = 1000;
    static constexpr const char* HEADER_PANEL_TEMPLATE = "UI/Search/SearchResultsHeaderPanel";
    static constexpr const char* LOADING_ITEM_TEMPLATE = "UI/Search/SearchResultsLoadingItem";

    void Init_() override;
    void PrepareForShow() override;
    void Show() override;
    void Hide() override;
    void GoBack() override;
    void HandleHideAnimationCompleted_() override;

    void HandleSearchResultsDataReceived_();
    void HandleNoSearchResults_();
    void OnScrollRectValueChanged(engine::Vector2 value);

    BasicRecipesListItem* basicRecipeListItem() const { return basicRecipeListItem_.get(); }
    engine::Text* searchTermText() const { return searchTermText_.get(); }
    // The no-results card; its "Text" child holds the message.
    engine::Element* noResultsText() const { return noResultsText_.get(); }
    engine::Element* loadingItem() const { return loadingItem_.get(); }
    bool isRetrievingData() const { return isRetrievingData_; }
    bool hasMoreData() const { return hasMoreData_; }

  private:
    void TrackSearch_() const;
    void Subscribe_();
    void Unsubscribe_();
    void ShowNoResults_(bool show);
    void RefreshList_();
    // The spinner under the last card shows while a later page is on its way.
    void ShowLoadingMore_(bool show);

    engine::Handle<BasicRecipesListItem> basicRecipeListItem_;
    engine::Handle<engine::Text> searchedForText_, searchTermText_;
    engine::Handle<engine::Element> noResultsText_, loadingItem_;
    bool isRetrievingData_ = false;
    bool hasMoreData_ = true;
};

}  // namespace ovf
