/*
 * Reaches a view's component by its path in the live scene and drives it through its own handlers.
 * The action helpers act first, then run frames until the target view is shown, then until no HTTP
 * request is active, so that a caller reads settled cards. A fatal failure inside them leaves the
 * helper alone; the calling test runs on.
 */
#include "tests/app/screens/PagesTestSupport.h"

#include "app/screens/SearchOptionItem.h"
#include "engine/io/HttpClient.h"

namespace ovf::test {

PagesView& PagesTest::List(const char* view) const {
    return *app->scene().Find(std::string(VIEWS) + view)->GetComponent<PagesView>();
}

PageDetailsView& PagesTest::Details(const char* view) const {
    return *app->scene().Find(std::string(VIEWS) + view)->GetComponent<PageDetailsView>();
}

std::vector<int32_t> PagesTest::CardUids(const char* view) const {
    std::vector<int32_t> uids;
    // Entries that hold no item or no page are skipped, so the result can be shorter than the item
    // list.
    for (const auto& card : List(view).pagesListItem()->pageBasicsItems())
        if (card.get() && card->page()) uids.push_back(card->page()->uid);
    return uids;
}

void PagesTest::TapBar(const char* button, const char* view) {
    Tap(std::string(BAR) + button);
    ASSERT_TRUE(RunFramesUntil([&] { return ViewIsShown(view); }, 300)) << view;
    // The result is ignored, so a request still active when this wait runs out fails nothing here.
    RunFramesUntil([] { return engine::HttpClient::Instance().activeCount() == 0; }, 300);
}

void PagesTest::OpenCard(const char* list, int32_t uid, const char* details) {
    for (const auto& card : List(list).pagesListItem()->pageBasicsItems())
        if (card.get() && card->page() && card->page()->uid == uid) {
            card->HandlePageBasicsItemClicked();
            ASSERT_TRUE(RunFramesUntil([&] { return ViewIsShown(details); }, 300)) << details;
            RunFramesUntil([] { return engine::HttpClient::Instance().activeCount() == 0; }, 300);
            // Leaving here clicks the first match alone and keeps FAIL for a uid that no card
            // carries.
            return;
        }
    FAIL() << "no card for page " << uid;
}

void PagesTest::TapTag(const char* view, const std::string& title) {
    for (const auto& option : List(view).searchOptionGroupItem()->searchOptionItems())
        if (option.get() && option->text() == title) {
            option->HandleButtonClicked();
            ASSERT_TRUE(RunFramesUntil([&] { return ViewIsShown(view); }, 300)) << view;
            RunFramesUntil([] { return engine::HttpClient::Instance().activeCount() == 0; }, 300);
            return;
        }
    FAIL() << "no tag " << title;
}

}  // namespace ovf::test
