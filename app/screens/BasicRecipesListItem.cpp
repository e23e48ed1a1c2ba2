/*
 * Builds a vertical list of recipe cards from template instances and gives those instances back
 * when the list has hidden. PrepareForShow and FillWithRecipes both run Init first, so either may
 * be called first. Hiding takes two steps: Hide tells the cards to start hiding, and
 * HandleHideAnimationCompleted then stores the scroll position, returns the instances and empties
 * the list. The card handles and the occlusion's list of rectangles describe the same cards, so
 * adding or removing a card has to update both.
 */
#include "app/screens/BasicRecipesListItem.h"

#include <algorithm>

#include "app/core/ResourcesManager.h"

namespace ovf {

void BasicRecipesListItem::Init() {
    if (initialized_) return;
    basicRecipeItems_.clear();
    scrollContentTransform_ = element().Find("ScrollContent");
    if (engine::Element* content = scrollContentTransform_.get())
        scrollContentRectTransform_ = content->GetComponent<engine::RectTransform>();
    scrollRect_ = GetComponent<engine::ScrollRect>();
    scrollRectOcclusion_ = GetComponent<ScrollRectOcclusion>();
    if (ScrollRectOcclusion* occlusion = scrollRectOcclusion_.get()) occlusion->Prepare();
    prevScrollPosition_ = 1;
    initialized_ = true;
}

void BasicRecipesListItem::PrepareForShow(bool resetScrollPosition) {
    Init();
    if (resetScrollPosition) prevScrollPosition_ = 1;
    if (engine::ScrollRect* scroll = scrollRect_.get()) scroll->verticalNormalizedPosition(prevScrollPosition_);
}

// A null list changes nothing, and neither does a missing content element. The colour index starts
// at 0 on each call, so a second fill begins the tints again.
void BasicRecipesListItem::FillWithRecipes(const List<Ref<Recipe>>& recipesList) {
    Init();
    engine::Element* content = scrollContentTransform_.get();
    if (!recipesList || content == nullptr) return;
    ScrollRectOcclusion* occlusion = scrollRectOcclusion_.get();
    int index = 0;
    for (const auto& recipe : *recipesList) {
        engine::Element* instance = ResourcesManager::Instance()->GetResourceInstance(BASIC_RECIPE_ITEM);
        auto* card = instance ? instance->GetComponent<BasicRecipeItem>() : nullptr;
        // A skipped entry does not advance the index, so the tints of the cards that are made stay
        // in sequence.
        if (card == nullptr) continue;
        card->PrepareForShow();
        card->SetContent(recipe, false, false);
        card->ChangeColor(index++);
        instance->SetParent(content);
        basicRecipeItems_.emplace_back(card);
        card->SetSizes();
        if (occlusion) occlusion->AddItem(instance->GetComponent<engine::RectTransform>());
    }
    // One refresh after the loop covers all the cards just added.
    if (occlusion) occlusion->Refresh();
}

void BasicRecipesListItem::PreloadItem() {
    const std::size_t count = std::min<std::size_t>(2, basicRecipeItems_.size());
    for (std::size_t i = 0; i < count; ++i)
        if (BasicRecipeItem* card = basicRecipeItems_[i].get()) card->Show();
    if (engine::ScrollRect* scroll = scrollRect_.get()) scroll->velocity({0, 10});
}

void BasicRecipesListItem::RemoveItem(BasicRecipeItem* item) {
    if (item == nullptr) return;
    // The handle leaves the list first, so a later Hide or HandleHideAnimationCompleted of the
    // list does not reach this card again.
    std::erase_if(basicRecipeItems_, [item](const engine::Handle<BasicRecipeItem>& h) { return h.get() == item; });
    // Both hide steps run back to back, so the card goes at once without waiting for an animation.
    item->Hide();
    item->HandleHideAnimationCompleted();
    ScrollRectOcclusion* occlusion = scrollRectOcclusion_.get();
    if (occlusion) occlusion->RemoveItem(item->GetComponent<engine::RectTransform>());
    ResourcesManager::Instance()->RemoveResourceInstance(&item->element(), false);
    if (occlusion) occlusion->Refresh();
}

void BasicRecipesListItem::Hide() {
    for (auto& handle : basicRecipeItems_)
        if (BasicRecipeItem* card = handle.get()) card->Hide();
}

void BasicRecipesListItem::HandleHideAnimationCompleted() {
    // Read while the cards still fill the content: the normalized position is relative to the
    // content's height, which changes once they are gone.
    if (engine::ScrollRect* scroll = scrollRect_.get()) prevScrollPosition_ = scroll->verticalNormalizedPosition();
    for (auto& handle : basicRecipeItems_)
        if (BasicRecipeItem* card = handle.get()) {
            card->HandleHideAnimationCompleted();
            ResourcesManager::Instance()->RemoveResourceInstance(&card->element(), false);
        }
    basicRecipeItems_.clear();
    if (ScrollRectOcclusion* occlusion = scrollRectOcclusion_.get()) occlusion->CleanUpList();
}

}  // namespace ovf
