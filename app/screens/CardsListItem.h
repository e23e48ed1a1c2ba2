#pragma once

#include <algorithm>
#include <vector>

#include "app/core/ResourcesManager.h"
#include "app/widgets/ScrollRectOcclusion.h"
#include "engine/scene/Component.h"
#include "engine/scene/Element.h"
#include "engine/scene/Handle.h"
#include "engine/ui/RectTransform.h"
#include "engine/widgets/ScrollRect.h"

namespace ovf {

// A vertical list of cards of one kind (recipe cards, page cards) in "ScrollContent": each card made
// from its template, tinted by its place in the list, culled while scrolling so that only cards near
// the view are drawn, and the scroll position kept from one showing to the next unless the host asks
// to start at the top. Card has PrepareForShow, ChangeColor, SetSizes, Show, Hide and
// HandleHideAnimationCompleted.
template <class Card>
class CardsListItem : public engine::Component {
  public:
    void Init() {
        if (initialized_) return;
        cards_.clear();
        scrollContentTransform_ = element().Find("ScrollContent");
        if (engine::Element* content = scrollContentTransform_.get())
            scrollContentRectTransform_ = content->GetComponent<engine::RectTransform>();
        scrollRect_ = GetComponent<engine::ScrollRect>();
        scrollRectOcclusion_ = GetComponent<ScrollRectOcclusion>();
        if (ScrollRectOcclusion* occlusion = scrollRectOcclusion_.get()) occlusion->Prepare();
        prevScrollPosition_ = 1;
        initialized_ = true;
    }

    void PrepareForShow(bool resetScrollPosition) {
        Init();
        if (resetScrollPosition) prevScrollPosition_ = 1;
        if (engine::ScrollRect* scroll = scrollRect_.get()) scroll->verticalNormalizedPosition(prevScrollPosition_);
    }

    // Shows the first two cards (or fewer) and nudges the list so the culling looks again.
    void PreloadItem() {
        const std::size_t count = std::min<std::size_t>(2, cards_.size());
        for (std::size_t i = 0; i < count; ++i)
            if (Card* card = cards_[i].get()) card->Show();
        if (engine::ScrollRect* scroll = scrollRect_.get()) scroll->velocity({0, 10});
    }

    void RemoveItem(Card* item) {
        if (item == nullptr) return;
        std::erase_if(cards_, [item](const engine::Handle<Card>& h) { return h.get() == item; });
        item->Hide();
        item->HandleHideAnimationCompleted();
        ScrollRectOcclusion* occlusion = scrollRectOcclusion_.get();
        if (occlusion) occlusion->RemoveItem(item->template GetComponent<engine::RectTransform>());
        ResourcesManager::Instance()->RemoveResourceInstance(&item->element(), false);
        if (occlusion) occlusion->Refresh();
    }

    void Hide() {
        for (auto& handle : cards_)
            if (Card* card = handle.get()) card->Hide();
    }

    void HandleHideAnimationCompleted() {
        if (engine::ScrollRect* scroll = scrollRect_.get()) prevScrollPosition_ = scroll->verticalNormalizedPosition();
        for (auto& handle : cards_)
            if (Card* card = handle.get()) {
                card->HandleHideAnimationCompleted();
                ResourcesManager::Instance()->RemoveResourceInstance(&card->element(), false);
            }
        cards_.clear();
        if (ScrollRectOcclusion* occlusion = scrollRectOcclusion_.get()) occlusion->CleanUpList();
    }

    engine::RectTransform* scrollContentRectTransform() const { return scrollContentRectTransform_.get(); }
    ScrollRectOcclusion* scrollRectOcclusion() const { return scrollRectOcclusion_.get(); }
    engine::ScrollRect* scrollRect() const { return scrollRect_.get(); }

  protected:
    // Appends a card from the template per entry; fill(card, entry) gives it its content. Filling again
    // without a hide lists both sets.
    template <class List, class Fill>
    void Fill_(const char* templatePath, const List& entries, Fill fill) {
        Init();
        engine::Element* content = scrollContentTransform_.get();
        if (!entries || content == nullptr) return;
        ScrollRectOcclusion* occlusion = scrollRectOcclusion_.get();
        int index = 0;
        for (const auto& entry : *entries) {
            engine::Element* instance = ResourcesManager::Instance()->GetResourceInstance(templatePath);
            auto* card = instance ? instance->GetComponent<Card>() : nullptr;
            if (card == nullptr) continue;
            card->PrepareForShow();
            fill(*card, entry);
            card->ChangeColor(index++);
            instance->SetParent(content);
            cards_.emplace_back(card);
            card->SetSizes();
            if (occlusion) occlusion->AddItem(instance->GetComponent<engine::RectTransform>());
        }
        if (occlusion) occlusion->Refresh();
    }

    std::vector<engine::Handle<Card>> cards_;

  private:
    engine::Handle<engine::Element> scrollContentTransform_;
    engine::Handle<engine::RectTransform> scrollContentRectTransform_;
    engine::Handle<engine::ScrollRect> scrollRect_;
    engine::Handle<ScrollRectOcclusion> scrollRectOcclusion_;
    float prevScrollPosition_ = 1;
    bool initialized_ = false;
};

}  // namespace ovf
