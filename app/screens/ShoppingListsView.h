#pragma once

#include <vector>

#include "app/screens/ShoppingListItem.h"
#include "app/ui/AnimatedView.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Text.h"
#include "engine/widgets/ScrollRect.h"

namespace ovf {

// "ShoppingListsView": one card per recipe on the shopping list, built afresh on every arrival from
// the content API's current records of those recipes (recipes it no longer knows have left the list
// by then), with the panels' colours alternating. Taking the last recipe off shows the no-results text.
class ShoppingListsView : public AnimatedView {
  public:
    void Init_() override;
    void PrepareForShow() override;
    void Show() override;
    void Hide() override;
    void HandleHideAnimationCompleted_() override;

    const std::vector<engine::Handle<ShoppingListItem>>& shoppingListItems() const { return shoppingListItems_; }
    engine::Text* noResultsText() const { return noResultsText_.get(); }
    engine::Text* headerText() const { return headerText_.get(); }
    bool hasResults() const { return hasResults_; }

  private:
    void HandleShoppingListRecipesDataReceived_();
    void HandleListEmpty_();
    void HandleOnItemDeleted_(ShoppingListItem* itemToRemove);
    void ShowNoResults_(bool show);
    void Recolour_();

    std::vector<engine::Handle<ShoppingListItem>> shoppingListItems_;
    engine::Handle<engine::Text> headerText_;
    engine::Handle<engine::Text> noResultsText_;
    engine::Handle<engine::Element> scrollContent_;
    engine::Handle<engine::ScrollRect> scrollRect_;
    bool hasResults_ = false;
};

}  // namespace ovf
