#pragma once

#include <cstdint>
#include <string>

#include "app/backend/records/Records.h"
#include "engine/render/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

#include "engine/scene/Element.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace ovf {

enum class SearchOptionType : int { CATEGORY = 0, DIFFICULTY = 1, VIDEO = 2, ARTICLE = 3 };

// One option chip of the search view or of a list's tag filter: a category (with its icon), a
// difficulty level, or a video or article tag. A tap starts the search it stands for, or toggles the
// tag filter and opens the list it filters. Its two colour schemes, each with a normal and a selected
// state, come from the template.
class SearchOptionItem : public engine::Component {
  public:
    static constexpr const char* TEMPLATE = "UI/Search/SearchOptionItem";
    static constexpr const char* ICON_HOLDER_PREFIX = "UI/Search/Icons/IconHolder_SearchOption_";

    void Init_();
    void PrepareForShow();
    void SetCategoryContent(const Ref<Category>& category);
    void SetDifficultyContent(int32_t difficulty);
    void SetPageContent(const Ref<Tag>& tagIn, SearchOptionType searchOptionTypeIn);
    void SwitchColor(bool useDefaultColor);
    void HandleButtonClicked();
    // Gives the icon holder back to the resources; the option is released after this.
    void Release();

    // A tag option whose tag is the list filter in force.
    bool selected() const;
    SearchOptionType searchOptionType() const { return searchOptionType_; }
    std::string text() const;
    const Ref<Category>& category() const { return category_; }
    int32_t difficulty() const { return difficulty_; }
    const Ref<Tag>& tag() const { return tag_; }
    engine::Element* optionIconHolder() const { return optionIconHolder_.get(); }

    engine::Color normalPanelColor1, selectedPanelColor1, normalTextColor1, selectedTextColor1;
    engine::Color normalPanelColor2, selectedPanelColor2, normalTextColor2, selectedTextColor2;

  private:
    void SetText_(const std::string& text);
    void ReleaseIcon_();

    engine::Handle<engine::Image> backgroundImage_;
    engine::Handle<engine::Text> optionText_;
    engine::Handle<engine::Element> optionIconHolder_;
    engine::Handle<engine::Image> optionIcon_;
    Ref<Category> category_;
    int32_t difficulty_ = 0;
    Ref<Tag> tag_;
    SearchOptionType searchOptionType_ = SearchOptionType::CATEGORY;
    bool initialized_ = false;
};

}  // namespace ovf
