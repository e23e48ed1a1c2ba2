/*
 * Runs one showing of a page list, from choosing its source to cleaning up after it.
 * PrepareForShow either rebuilds the cards from the pages the content client still holds, or asks
 * for new ones and leaves the rest to HandlePagesDataReceived_. On that second path input stays
 * disabled, and a view that is not yet active completes its preparation only when the answer is
 * in. Hide drops the subscription, so an answer that comes later no longer fills the list.
 */
#include "app/screens/PagesView.h"

#include "app/backend/www/WWWManager.h"
#include "app/core/LanguageTextIDs.h"
#include "app/device/AnalyticsManager.h"
#include "app/screens/ElementPaths.h"
#include "app/screens/NewIndicationManager.h"
#include "app/screens/ScreenTexts.h"
#include "app/ui/ViewsCanvas.h"
#include "app/ui/ViewsManager.h"

namespace ovf {

namespace {
// The header, the filter and the no-results panel sit inside the list's scroll content, so they
// move along with the cards.
constexpr const char* TOP_CONTENT_PANEL = "PagesListItem/ScrollContent/TopContentPanel/";
}

void PagesView::Init_() {
    AnimatedView::Init_();
    engine::Element& root = element();
    const std::string top = TOP_CONTENT_PANEL;
    headerText_ = FindComponent<engine::Text>(root, top + "HeaderPanel/HeaderText");
    searchOptionGroupItem_ = FindComponent<SearchOptionsGroupItem>(root, top + "SearchOptionsGroupItem_Headerless");
    pagesListItem_ = FindComponent<PagesListItem>(root, "PagesListItem");
    noResultsPanel_ = root.Find(top + "NoResultsPanel");
    if (engine::Element* panel = noResultsPanel_.get()) noResultsText_ = FindComponent<engine::Text>(*panel, "NoResultsText");
    if (SearchOptionsGroupItem* tags = searchOptionGroupItem_.get()) tags->Init(true);
    if (PagesListItem* list = pagesListItem_.get()) list->Init();
}

// Both conditions are needed: the view just left is this list's details view, and that view goes
// back to this list. An article opened from some other view passes the first test but fails the
// second, so the list is then fetched afresh.
bool PagesView::BackFromOwnPage_() const {
    ViewsManager& views = *ViewsManager::Instance();
    View* last = views.lastView();
    return last != nullptr && last->viewName() == detailsViewName_ && views.GetBackViewForView(detailsViewName_) == viewName();
}

void PagesView::PrepareForShow() {
    if (articles_())
        AnalyticsManager::TrackView("artikelen", "", "", "artikeloverzicht", AnalyticsManager::EVENT_TYPE_INDEX);
    else
        AnalyticsManager::TrackView("videos", "", "", "video-overzicht", AnalyticsManager::EVENT_TYPE_INDEX);
    View::PrepareForShow();
    if (engine::Text* header = headerText_.get())
        header->text(ScreenTexts::Get(articles_() ? LanguageTextIDs::ARTICLES_HEADER_TEXT : LanguageTextIDs::VIDEOS_HEADER_TEXT));
    if (engine::Text* label = noResultsText_.get())
        label->text(ScreenTexts::Get(articles_() ? LanguageTextIDs::ARTICLES_NO_RESULTS_TEXT : LanguageTextIDs::VIDEOS_NO_RESULTS_TEXT));
    // A previous showing may have left the panel on; ShowNoResults_ turns it on again once the
    // outcome is known.
    SetActive(noResultsPanel_.get(), false);

    ViewsManager& views = *ViewsManager::Instance();
    WWWManager& www = *WWWManager::Instance();
    View* last = views.lastView();
    const bool backFromPage = BackFromOwnPage_();
    // A tag tapped in this list's filter or on the search view set the filter for this showing.
    const bool tagJustChosen = keepTagFilter_ || (last != nullptr && last->viewName() == viewName());
    // The flag is shared by the article and the video list and is used up by the first of them to
    // be prepared, so it holds for one showing.
    keepTagFilter_ = false;
    if (!tagJustChosen && !backFromPage) www.lastSearchTag(nullptr);

    PagesListItem* list = pagesListItem_.get();
    if (backFromPage) {
        FillTags_();
        const auto& all = www.allPages();
        if (!all || all->empty()) {
            if (list) list->PrepareForShow(true);
            HandleNoSearchResults_();
            return;
        }
        // False is passed only here, where the same cards return; the fetch and the empty list
        // pass true.
        if (list) list->PrepareForShow(false);
        isRetrievingData_ = false;
        AddPageItems_(all);
        // No request was made on this path, so nothing will call HandlePagesDataReceived_ to
        // finish the preparation; it is completed right here.
        Subscribe_();
        HandlePrepareForShowCompleted_();
        return;
    }

    if (list) list->PrepareForShow(true);
    isRetrievingData_ = true;
    hasMoreData_ = true;
    NewIndicationManager& marks = *NewIndicationManager::Instance();
    if (articles_())
        marks.SetLastDisplayedArticlesToNow();
    else
        marks.SetLastDisplayedVideosToNow();
    // HandlePagesDataReceived_ turns input back on, also when the answer is empty.
    views.DisableInteraction(true);
    // The old pages go before the request, because HandlePagesDataReceived_ takes an empty
    // allPages as the sign that there is nothing to show. The subscription also comes first, so
    // that the answer finds its listener.
    www.ClearAllPages();
    Subscribe_();
    www.GetPagesData(pageType_);
}

void PagesView::FillTags_() {
    if (SearchOptionsGroupItem* tags = searchOptionGroupItem_.get())
        tags->SetPagesContent(articles_() ? SearchOptionType::ARTICLE : SearchOptionType::VIDEO);
}

void PagesView::AddPageItems_(const List<Ref<Page>>& pages) {
    if (PagesListItem* list = pagesListItem_.get()) list->FillWithPages(pages);
}

void PagesView::Subscribe_() {
    WWWManager& www = *WWWManager::Instance();
    // Removing first keeps it at one subscription however often the view is prepared; two would
    // add the cards of an answer twice.
    www.OnPagesDataReceived.Remove(this, &PagesView::HandlePagesDataReceived_);
    www.OnPagesDataReceived.Add(this, &PagesView::HandlePagesDataReceived_);
}

void PagesView::Unsubscribe_() {
    if (WWWManager::Exists()) WWWManager::Instance()->OnPagesDataReceived.Remove(this, &PagesView::HandlePagesDataReceived_);
}

// The panel lies in the scroll content, so switching it shifts the layout and the culling has to
// measure again.
void PagesView::ShowNoResults_(bool show) {
    SetActive(noResultsPanel_.get(), show);
    if (PagesListItem* list = pagesListItem_.get())
        if (ScrollRectOcclusion* occlusion = list->scrollRectOcclusion()) occlusion->Refresh();
}

void PagesView::HandlePagesDataReceived_() {
    FillTags_();
    ViewsManager& views = *ViewsManager::Instance();
    if (ViewsCanvas* canvas = views.currentViewsCanvas(); canvas && !canvas->isInteractable()) views.DisableInteraction(false);
    WWWManager& www = *WWWManager::Instance();
    const auto& pages = www.pages();
    if (!pages || pages->empty()) {
        hasMoreData_ = false;
        // An empty answer while pages are already held only means that there are no more; the
        // panel appears when none are held at all.
        if (!www.allPages() || www.allPages()->empty()) ShowNoResults_(true);
    } else {
        AddPageItems_(pages);
    }
    isRetrievingData_ = false;
    // An active view is already showing and just takes the new cards; a hidden one is still
    // waiting for this call.
    if (!element().activeSelf()) HandlePrepareForShowCompleted_();
}

// Ends the preparation when a return from a page finds no pages held, without sending a request.
void PagesView::HandleNoSearchResults_() {
    ViewsManager::Instance()->DisableInteraction(false);
    ShowNoResults_(true);
    HandlePrepareForShowCompleted_();
}

void PagesView::Show() {
    AnimatedView::Show();
    if (SearchOptionsGroupItem* tags = searchOptionGroupItem_.get()) tags->Show();
    if (PagesListItem* list = pagesListItem_.get()) {
        // Filled while the view was hidden: the cards are laid out now that it shows, before the
        // culling measures them (a list shown anew by its own filter kept the last showing's layout).
        if (ScrollRectOcclusion* occlusion = list->scrollRectOcclusion()) occlusion->Refresh();
        if (!list->pageBasicsItems().empty()) list->PreloadItem();
    }
}

void PagesView::Hide() {
    if (SearchOptionsGroupItem* tags = searchOptionGroupItem_.get()) tags->Hide();
    if (PagesListItem* list = pagesListItem_.get()) list->Hide();
    Unsubscribe_();
    AnimatedView::Hide();
}

void PagesView::HandleHideAnimationCompleted_() {
    if (SearchOptionsGroupItem* tags = searchOptionGroupItem_.get()) tags->HandleHideAnimationCompleted();
    if (PagesListItem* list = pagesListItem_.get()) list->HandleHideAnimationCompleted();
    // After Hide has unsubscribed, no answer can reset this, so it is cleared here.
    isRetrievingData_ = false;
    AnimatedView::HandleHideAnimationCompleted_();
}

void PagesView::GoBack() { GoBackToBackView_(); }

}  // namespace ovf
