#pragma once

#include <vector>

#include "app/backend/records/Records.h"
#include "app/screens/CardsListItem.h"
#include "app/screens/PageBasicsItem.h"

namespace ovf {

// The vertical list of page cards of the article and video lists: as the recipe card list, with the
// page cards' play face not taking taps, their new marks and the "more" arrow after the teaser.
class PagesListItem : public CardsListItem<PageBasicsItem> {
  public:
    static constexpr const char* PAGE_BASICS_ITEM = "UI/_General/PageBasicsItem";

    void FillWithPages(const List<Ref<Page>>& pagesList) {
        Fill_(PAGE_BASICS_ITEM, pagesList, [](PageBasicsItem& card, const Ref<Page>& page) { card.SetContent(page, false, true, true); });
    }

    const std::vector<engine::Handle<PageBasicsItem>>& pageBasicsItems() const { return cards_; }
};

}  // namespace ovf
