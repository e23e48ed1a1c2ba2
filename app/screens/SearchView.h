#pragma once

#include <string>

#include "app/screens/RecentSearches.h"
#include "app/screens/SearchOptionsGroupItem.h"
#include "app/ui/AnimatedView.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Text.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/ScrollRect.h"

namespace ovf {

// The search view, "SearchView": the text field, the last search terms under it while it is being
// edited, and the option groups (categories with their icons, difficulty levels, video tags, article
// tags) filled from the content API's search options at every showing.
class SearchView : public AnimatedView {
  public:
    void Init_() override;
    void PrepareForShow() override;
    void Show() override;
    void Hide() override;
    void GoBack() override;
    void HandleHideAnimationCompleted_() override;
    void Update() override;

    void HandleSearchOptionsDataReceived_();
    void HandleOnInputFieldEndEdit(const std::string& text);
    // Starts the text search for a term, as leaving the field with it typed does.
    void SearchFor(const std::string& term);

    engine::ScrollRect* scrollRect() const { return scrollRect_.get(); }
    engine::InputField* inputField() const { return inputField_.get(); }
    SearchOptionsGroupItem* groupItemCategories() const { return groupItemCategories_.get(); }
    SearchOptionsGroupItem* groupItemDifficulties() const { return groupItemDifficulties_.get(); }
    SearchOptionsGroupItem* groupItemVideos() const { return groupItemVideos_.get(); }
    SearchOptionsGroupItem* groupItemArticles() const { return groupItemArticles_.get(); }
    RecentSearchesItem* recentSearches() const { return recentSearches_.get(); }

  private:
    template <class F>
    void ForEachGroup_(F f) const;

    engine::Handle<engine::ScrollRect> scrollRect_;
    engine::Handle<SearchOptionsGroupItem> groupItemCategories_, groupItemDifficulties_, groupItemVideos_, groupItemArticles_;
    engine::Handle<engine::InputField> inputField_;
    engine::Handle<engine::Text> inputFieldPlaceholderText_;
    engine::Handle<RecentSearchesItem> recentSearches_;
};

}  // namespace ovf
