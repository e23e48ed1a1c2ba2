#pragma once

#include <vector>

#include "app/screens/SearchOptionItem.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

#include "engine/scene/Element.h"
#include "engine/ui/Text.h"

namespace ovf {

// A group of option chips that wrap in lines: the search view's categories, difficulty levels,
// video tags and article tags under their headers, and, without a header, the tag filter at the top
// of the video and article lists. The chips take their colours one frame after the group shows.
class SearchOptionsGroupItem : public engine::Component {
  public:
    void Init(bool useDefaultColors);
    void SetCategoriesContent();
    void SetDifficultiesContent();
    // Does nothing while the group holds options.
    void SetPagesContent(SearchOptionType searchOptionType);
    void Show();
    void Hide() {}
    void HandleHideAnimationCompleted();
    void Update() override;

    const std::vector<engine::Handle<SearchOptionItem>>& searchOptionItems() const { return searchOptionItems_; }
    bool useDefaultColors() const { return useDefaultColors_; }
    bool colorsSet() const { return colorsSet_; }
    bool displayHeader() const { return displayHeader_; }

  private:
    void SetHeader_(const char* textId);
    SearchOptionItem* AddOption_();
    void SetSearchOptionItemColors_();

    engine::Handle<engine::Text> headerText_;
    engine::Handle<engine::Element> searchOptionItemsPanel_;
    std::vector<engine::Handle<SearchOptionItem>> searchOptionItems_;
    bool useDefaultColors_ = true;
    bool colorsSet_ = false;
    bool displayHeader_ = false;
};

}  // namespace ovf
