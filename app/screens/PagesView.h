#pragma once

#include <string>

#include "app/screens/PagesListItem.h"
#include "app/screens/SearchOptionsGroupItem.h"
#include "app/ui/AnimatedView.h"
#include "engine/scene/Element.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Text.h"

namespace ovf {

// The list of article pages ("ArticlesView") or video pages ("VideosView"): the header, the tag
// filter (the search option group without its header) and the page cards of one answer, newest first,
// or the no-results panel. Every entry fetches the list afresh and records the visit for the new
// marks, except the return from a page opened here, which shows the same cards at the same place.
// The filter stays when a tag was just chosen (in this list's filter or on the search view) and on
// the return from a page; any other entry clears it.
class PagesView : public AnimatedView {
  public:
    void Init_() override;
    void PrepareForShow() override;
    void Show() override;
    void Hide() override;
    void GoBack() override;
    void HandleHideAnimationCompleted_() override;

    void HandlePagesDataReceived_();
    void HandleNoSearchResults_();
    void AddPageItems_(const List<Ref<Page>>& pages);

    // A tag chip was tapped: the list opened next keeps the filter it set.
    static void KeepTagFilterOnNextShow() { keepTagFilter_ = true; }

    const std::string& pageType() const { return pageType_; }
    const std::string& detailsViewName() const { return detailsViewName_; }
    PagesListItem* pagesListItem() const { return pagesListItem_.get(); }
    SearchOptionsGroupItem* searchOptionGroupItem() const { return searchOptionGroupItem_.get(); }
    engine::Text* headerText() const { return headerText_.get(); }
    engine::Element* noResultsPanel() const { return noResultsPanel_.get(); }
    engine::Text* noResultsText() const { return noResultsText_.get(); }
    bool isRetrievingData() const { return isRetrievingData_; }
    bool hasMoreData() const { return hasMoreData_; }

  protected:
    PagesView(std::string pageType, std::string detailsViewName)
        : pageType_(std::move(pageType)), detailsViewName_(std::move(detailsViewName)) {}

  private:
    bool articles_() const { return pageType_ == Page::TYPE_ARTICLE; }
    bool BackFromOwnPage_() const;
    void Subscribe_();
    void Unsubscribe_();
    void ShowNoResults_(bool show);
    void FillTags_();

    std::string pageType_;
    std::string detailsViewName_;
    engine::Handle<engine::Text> headerText_;
    engine::Handle<SearchOptionsGroupItem> searchOptionGroupItem_;
    engine::Handle<PagesListItem> pagesListItem_;
    engine::Handle<engine::Element> noResultsPanel_;
    engine::Handle<engine::Text> noResultsText_;
    bool isRetrievingData_ = false;
    bool hasMoreData_ = true;
    static inline bool keepTagFilter_ = false;
};

class ArticlesView : public PagesView {
  public:
    ArticlesView() : PagesView(std::string(Page::TYPE_ARTICLE), ARTICLE_DETAILS_VIEW) {}
};

class VideosView : public PagesView {
  public:
    VideosView() : PagesView(std::string(Page::TYPE_VIDEO), VIDEO_DETAILS_VIEW) {}
};

}  // namespace ovf
