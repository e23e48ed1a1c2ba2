/*
 * Builds the block's rows from the content lists that WWWManager holds, shows them, and releases
 * them through ResourcesManager once the feed has hidden. Init must come first, since SetContent
 * hands its scroll rect on to the rows and Show lays out that rect's content. SetContent appends
 * rows and HandleHideAnimationCompleted empties the lists again, keeping one scroll position per
 * live row, which the next Show may give back.
 */
#include "app/screens/MoreFoodItem.h"

#include "app/backend/www/WWWManager.h"
#include "app/core/ResourcesManager.h"
#include "app/screens/MixedContentItem.h"
#include "app/screens/MoreFoodCategoryItem.h"
#include "app/ui/ViewsManager.h"
#include "engine/scene/Element.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"

namespace ovf {

namespace {
// Indexes positions by row, so both vectors must have the same length; Show checks that before it
// calls this.
template <class Row>
void RestorePositions(const std::vector<engine::Handle<Row>>& rows, const std::vector<float>& positions) {
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (Row* row = rows[i].get()) row->SetNormalizedScrollPosition(positions[i]);
}

// Remembers each row's sideways position, completes its hide and releases it.
template <class Row>
void ReleaseRows(std::vector<engine::Handle<Row>>& rows, std::vector<float>& positions) {
    positions.clear();
    // A row whose handle is already empty leaves no position, so 3 rows with one gone save only 2,
    // and a next block of 3 rows is then not restored.
    for (const auto& handle : rows)
        if (Row* row = handle.get()) {
            // The position is read while the row is still shown, before it completes its hide and
            // is given up.
            positions.push_back(row->normalizedScrollPosition());
            row->HandleHideAnimationCompleted();
            ResourcesManager::Instance()->RemoveResourceInstance(&row->element(), false);
        }
    rows.clear();
}
}  // namespace

void MoreFoodItem::Init(engine::ScrollRect* parentScrollRectIn) {
    parentScrollRect_ = parentScrollRectIn;
    separatorImage_ = element().Find("SeparatorImage");
}

// Returns null when no instance could be had, so the callers test the result before they look for
// the row's component.
engine::Element* MoreFoodItem::AddRow_(const char* templatePath) {
    engine::Element* row = ResourcesManager::Instance()->GetResourceInstance(templatePath);
    if (row != nullptr) row->SetParent(&element());
    return row;
}

void MoreFoodItem::SetContent() {
    WWWManager& www = *WWWManager::Instance();
    // Counts only rows that were really made: with a filled, an empty and a filled lint, the
    // filled ones get 0 and 1 and the first category row gets 2.
    int index = 0;
    if (const auto& lints = www.mixedContentLints())
        for (const auto& lint : *lints) {
            // A lint without items makes no row and takes no palette index.
            if (!lint || !lint->items || lint->items->empty()) continue;
            engine::Element* instance = AddRow_(MIXED_CONTENT_ITEM);
            auto* row = instance ? instance->GetComponent<MixedContentItem>() : nullptr;
            if (row == nullptr) continue;
            row->SetContent(lint, index);
            row->SetScrollRectNestedParentScrollRect(parentScrollRect_.get());
            mixedContentItems_.emplace_back(row);
            ++index;
        }
    if (const auto& categories = www.categorizedRecipes())
        for (const auto& categorized : *categories) {
            if (!categorized || !categorized->recipes || categorized->recipes->empty()) continue;
            engine::Element* instance = AddRow_(CATEGORY_ITEM);
            auto* row = instance ? instance->GetComponent<MoreFoodCategoryItem>() : nullptr;
            if (row == nullptr) continue;
            row->SetContent(categorized, index, true);
            row->SetScrollRectNestedParentScrollRect(parentScrollRect_.get());
            moreFoodCategoryItems_.emplace_back(row);
            ++index;
        }
    // The rows were added after the separator, so it is moved behind them again.
    if (engine::Element* separator = separatorImage_.get()) separator->SetAsLastSibling();
}

void MoreFoodItem::Show() {
    // The rows were made while the feed was hidden; their widths must be known before positions along
    // them mean anything.
    if (engine::ScrollRect* feed = parentScrollRect_.get())
        if (engine::RectTransform* content = feed->content()) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(content);
    for (const auto& row : mixedContentItems_)
        if (auto* r = row.get()) r->Show();
    for (const auto& row : moreFoodCategoryItems_)
        if (auto* r = row.get()) r->Show();
    // Positions are given back only to a block of the same shape, and only when the feed is not to
    // start afresh.
    if (prevScrollPositionsMixedContentItems_.size() == mixedContentItems_.size() &&
        prevScrollPositionsCategoryItems_.size() == moreFoodCategoryItems_.size() &&
        !ViewsManager::Instance()->resetMainMenuScrollPositions()) {
        // Both kinds must match before either is restored: going from 2 mixed and 4 category rows
        // to 3 and 4 gives no row its old position.
        RestorePositions(mixedContentItems_, prevScrollPositionsMixedContentItems_);
        RestorePositions(moreFoodCategoryItems_, prevScrollPositionsCategoryItems_);
    }
}

void MoreFoodItem::HandleHideAnimationCompleted() {
    ReleaseRows(mixedContentItems_, prevScrollPositionsMixedContentItems_);
    ReleaseRows(moreFoodCategoryItems_, prevScrollPositionsCategoryItems_);
}

}  // namespace ovf
