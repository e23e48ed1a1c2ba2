#include "app/screens/FeedRow.h"

#include <algorithm>

#include "app/backend/records/Category.h"
#include "app/core/CategoriesManager.h"
#include "app/core/ResourcesManager.h"
#include "app/screens/ElementPaths.h"
#include "app/screens/RowScroll.h"
#include "engine/scene/Element.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace ovf {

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

void FeedRow::SetScrollRectNestedParentScrollRect(engine::ScrollRect* scrollRect) { parentScrollRect_ = scrollRect; }

void FeedRow::SetNormalizedScrollPosition(float normalizedScrollPosition) {
    RowScroll* scroll = scrollRectNested_.get();
    engine::Element* content = scrollContent_.get();
    if (scroll == nullptr || content == nullptr) return;
    // A row made while the feed was hidden has not been laid out yet; its width must be known first.
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(content->GetComponent<engine::RectTransform>());
    scroll->StopMovement();
    scroll->horizontalNormalizedPosition(std::clamp(normalizedScrollPosition, 0.0f, 1.0f));
}

float FeedRow::normalizedScrollPosition() const {
    RowScroll* scroll = scrollRectNested_.get();
    return scroll ? scroll->horizontalNormalizedPosition() : 0.0f;
}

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
    if (image == nullptr || panelColors.empty() || index < 0) return;
    image->color(panelColors[static_cast<std::size_t>(index) % panelColors.size()]);
}

void FeedRow::ReleaseTile_(engine::Element& tile) { ResourcesManager::Instance()->RemoveResourceInstance(&tile, false); }

engine::Element* FeedRow::AddTile_(const char* templatePath) {
    engine::Element* content = scrollContent_.get();
    if (content == nullptr) return nullptr;
    engine::Element* tile = ResourcesManager::Instance()->GetResourceInstance(templatePath);
    if (tile != nullptr) tile->SetParent(content);
    return tile;
}

}  // namespace ovf
