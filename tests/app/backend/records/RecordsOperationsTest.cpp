// What records do on arrival: blocks' buttons, empty lists, local date-times, copies, derived values.

#include <gtest/gtest.h>

#include <algorithm>

#include "app/backend/records/Records.h"
#include "tests/app/backend/records/AmsterdamTime.h"
#include "tests/app/backend/records/ReadRecord.h"

namespace ovf {
namespace {

using testing::Read;

// A page that arrives without the two lists has null pointers for them, and ProcessContent puts
// empty lists there so that code after it can loop without null checks. Lists that did arrive must
// survive the call, which the second half checks.
TEST(RecordsOperations, PageWithoutContentOrTagsGetsEmptyLists) {
  auto page = Read<Page>(R"({"uid":1})");
  page->ProcessContent();
  ASSERT_TRUE(page->content);
  ASSERT_TRUE(page->tags);
  EXPECT_TRUE(page->content->empty());
  EXPECT_TRUE(page->tags->empty());
  auto kept = Read<Page>(R"({"content":[{"uid":4}],"tags":["a"]})");
  // The address is taken before the call, so the comparison below shows that the very same list
  // object stayed in place and not merely an equal one.
  const auto* list = kept->content.get();
  kept->ProcessContent();
  EXPECT_EQ(kept->content.get(), list);
  EXPECT_EQ(kept->tags->size(), 1u);
}

// The button type alone decides whether a block gets a call to action: an absent, null or empty
// type gives none, even when button_recipe holds 12. When there is one, the numbers keep their
// presence, so an article page of 0 is copied as a real 0 while the absent recipe stays without a
// value.
TEST(RecordsOperations, BlocksWithAButtonTypeGetACallToAction) {
  struct Case {
    const char* text;
    bool hasButton;
    std::optional<int32_t> recipe;
    std::optional<int32_t> articlePage;
  } cases[] = {
      {R"({"button_type":"recipe","button_recipe":12})", true, 12, std::nullopt},
      {R"({"button_type":"article_page","button_article_page":0,"button_title":"LEES"})", true, std::nullopt, 0},
      {R"({"button_type":"","button_recipe":12})", false, std::nullopt, std::nullopt},
      {R"({"button_recipe":12})", false, std::nullopt, std::nullopt},
      {R"({"button_type":null,"button_recipe":12})", false, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    // ProcessContent works on a page, so each case is wrapped as the single block of one, and the
    // result is found at index 0.
    auto page = Read<Page>(std::string(R"({"content":[)") + c.text + "]}");
    page->ProcessContent();
    const auto& block = *page->content->at(0);
    // This has to be an ASSERT, because the lines below dereference call_to_action; for the cases
    // without a button it is null and the loop moves on.
    ASSERT_EQ(block.call_to_action != nullptr, c.hasButton) << c.text;
    if (!c.hasButton) continue;
    EXPECT_EQ(block.call_to_action->button_type, block.button_type);
    EXPECT_EQ(block.call_to_action->button_title, block.button_title);
    EXPECT_EQ(block.call_to_action->button_recipe, c.recipe) << c.text;
    EXPECT_EQ(block.call_to_action->button_article_page, c.articlePage) << c.text;
    EXPECT_FALSE(block.call_to_action->button_video_page);
  }
}

// The constructor takes title, type, external address, recipe, article page and video page. The
// numbers differ and the fifth is left out, so two swapped arguments would change the text: 1 must
// appear as button_recipe, 3 as button_video_page, and button_article_page not at all.
TEST(RecordsOperations, CallToActionCopiesItsSixValuesInOrder) {
  const CallToAction button("T", "external", "https://x", 1, std::nullopt, 3);
  EXPECT_EQ(json::Encode(button),
            R"({"button_title":"T","button_type":"external","button_external":"https://x","button_recipe":1,)"
            R"("button_video_page":3})");
}

TEST(RecordsOperations, DatesBecomeLocalTime) {
  // The expected stamps are Amsterdam wall-clock times, so the zone has to be set before the first
  // conversion.
  testing::UseAmsterdamTime();
  // The recipe's fraction shows that milliseconds are rounded: 0.4996 s is 499.6 ms and becomes
  // 500. The whole seconds are 16:53:20 UTC, which is 17:53:20 in winter time.
  auto latest = Read<Latest>(R"({"article":null,"video":1688212800,"recipe":1702400000.4996})");
  latest->SetDateTimes();
  EXPECT_EQ(latest->articleDateTime.ToStamp(), "19700101010000");  // the epoch, an hour ahead in winter
  EXPECT_EQ(latest->articleDateTime.utcOffsetSeconds, 3600);
  EXPECT_EQ(latest->videoDateTime.ToStamp(), "20230701140000");    // summer time
  EXPECT_EQ(latest->recipeDateTime.ToStamp(), "20231212175320");
  EXPECT_EQ(latest->recipeDateTime.millisecond, 500);

  // A Latest that was not decoded behaves like one with null members: a missing instant counts as
  // 0 and gives the epoch.
  Latest empty;
  empty.SetDateTimes();
  EXPECT_EQ(empty.recipeDateTime.ToStamp(), "19700101010000");

  // LintContent treats a missing instant differently from Latest: the date stays empty, with the
  // stamp of year 1, instead of becoming the epoch.
  auto item = Read<LintContent>(R"({"title":"x"})");
  item->SetDateTime();
  EXPECT_TRUE(item->createdDateTime.IsEmpty());
  EXPECT_EQ(item->createdDateTime.ToStamp(), "00010101000000");
  // Instants before the epoch round down to the whole second, so that the milliseconds stay
  // positive: -1.5 s is second -2 plus 500 ms, which is 23:59:58.5 UTC and 00:59:58.5 in
  // Amsterdam.
  auto dated = Read<LintContent>(R"({"created":-1.5})");
  dated->SetDateTime();
  EXPECT_EQ(dated->createdDateTime.ToStamp(), "19700101005958");
  EXPECT_EQ(dated->createdDateTime.millisecond, 500);

  auto page = Read<Page>(R"({"created":1702400000})");
  page->SetDateTime();
  EXPECT_EQ(page->createdDateTime.ToIso8601(), "2023-12-12T17:53:20+01:00");
}

TEST(RecordsOperations, InstantsBeyondTheCalendarGiveTheEmptyDate) {
  testing::UseAmsterdamTime();
  // The last two values are the start of year 10000 and the start of year 1 in UTC, each moved a
  // full day outwards, so that the zone offset cannot bring them back into the calendar. The first
  // two are far too large for a 64-bit count of seconds.
  for (double seconds : {1e300, -1e300, 253402300800.0 + 86400.0, -62135596800.0 - 86400.0}) {
    EXPECT_TRUE(DateTime::FromUnixSeconds(seconds).IsEmpty()) << seconds;
  }
  // The last second that still fits in local time: 22:59:59 UTC on 31 December 9999 plus the
  // winter hour gives 23:59:59.
  EXPECT_EQ(DateTime::FromUnixSeconds(253402297199.0).ToStamp(), "99991231235959");
}

TEST(RecordsOperations, ShallowCopySharesListsAndNestedRecords) {
  auto recipe = Read<Recipe>(R"({"uid":3,"name":"Stol","images":[{"url":"u"}],"candidate":{"uid":1},
    "tags":["a"],"suggestions":{"recipes":[]},"rating":4.5})");
  recipe->version = "1.0";
  auto copy = recipe->ShallowCopy();
  // Both sides are pointers, so this checks that the copy is a separate object; the checks on
  // lists and nested records below compare pointers too, and there they must be equal.
  ASSERT_NE(copy, recipe);
  EXPECT_EQ(json::Encode(*copy), json::Encode(*recipe));
  EXPECT_EQ(copy->images, recipe->images);
  EXPECT_EQ(copy->candidate, recipe->candidate);
  EXPECT_EQ(copy->tags, recipe->tags);
  EXPECT_EQ(copy->suggestions, recipe->suggestions);
  // Plain members belong to each copy, so changing them leaves the original alone. A change inside
  // a shared list or nested record would show in both.
  copy->name = "Anders";
  copy->skipLoadingData = true;
  EXPECT_EQ(recipe->name, "Stol");
  EXPECT_FALSE(recipe->skipLoadingData);
}

// Lower-casing covers accented letters as well as ASCII, and blanks go wherever they stand: "ÉÉN
// TWEE " loses its two inner blanks and the one at the end. A byte that is not valid UTF-8 passes
// through unchanged instead of ending or emptying the id.
TEST(RecordsOperations, TitleAsIdLowerCasesAndDropsBlanks) {
  struct Case {
    const char* title;
    const char* id;
  } cases[] = {
      {"Oud en nieuw", "oudennieuw"}, {"Oud en Nieuw", "oudennieuw"}, {"Vrij Van", "vrijvan"},
      {"HOOGST GEWAARDEERD", "hoogstgewaardeerd"}, {"Crème Brûlée", "crèmebrûlée"}, {"ÉÉN  TWEE ", "ééntwee"},
      {"", ""}, {"Bak\xFFhacks", "bak\xFFhacks"},
  };
  for (const auto& c : cases) {
    Category category;
    category.title = c.title;
    EXPECT_EQ(category.titleAsID(), c.id) << c.title;
  }
  // The ids made from titles are looked up in the list of CategoriesIds, so both spellings have to
  // agree: "Oud en Nieuw" must become exactly "oudennieuw".
  Category newYear;
  newYear.title = "Oud en Nieuw";
  CategoriesIds ids;
  ids.Init();
  const auto& available = ids.availableCategoryIDs();
  EXPECT_NE(std::find(available.begin(), available.end(), newYear.titleAsID()), available.end());
}

TEST(RecordsOperations, CategoriesWithAnIconInOrder) {
  CategoriesIds ids;
  // The list stays empty until Init is called, so a lookup before that finds nothing.
  EXPECT_TRUE(ids.availableCategoryIDs().empty());
  ids.Init();
  ids.Init();  // filling again does not double the list
  EXPECT_EQ(ids.availableCategoryIDs(),
            (std::vector<std::string>{"bakvideos", "bakhacks", "bakgemak", "vrijvan", "glutenvrij",
                                      "hoogstgewaardeerd", "brood", "cake", "halloween", "hartig", "kerst", "koekjes",
                                      "oudennieuw", "pasen", "sinterklaas", "taart", "valentijn", "verjaardag"}));
  EXPECT_EQ(CategoriesIds::DEFAULT_CATEGORY_ID, "default");
}

// The row is made for display next to the real categories: its category has uid -1 and its recipes
// member points to the same list as the suggestions, without copying it.
TEST(RecordsOperations, SuggestionsBecomeARowSharingTheirList) {
  auto suggestions = Read<Suggestions>(R"({"recipes":[{"uid":1},{"uid":2}]})");
  auto row = suggestions->suggestionsAsCategorizedRecipe();
  EXPECT_EQ(row->category->uid, -1);
  EXPECT_EQ(row->category->title, "MEER LEKKERS");
  EXPECT_EQ(row->recipes, suggestions->recipes);

  // With a text source set, the title is whatever the source returns for the id MoreFood; the
  // brackets prove that the id reached it and that the built-in Dutch title was not used.
  SetRecordsLanguageTextSource([](std::string_view id) { return "<" + std::string(id) + ">"; });
  EXPECT_EQ(suggestions->suggestionsAsCategorizedRecipe()->category->title, "<MoreFood>");
  // The source is kept outside the record and outlives this call, so it is taken away again;
  // otherwise later titles in the same process would still come from the lambda.
  SetRecordsLanguageTextSource(nullptr);
  EXPECT_EQ(suggestions->suggestionsAsCategorizedRecipe()->category->title, "MEER LEKKERS");

  // Suggestions without a list still give a row, whose recipes are null and not an empty list.
  Suggestions none;
  EXPECT_FALSE(none.suggestionsAsCategorizedRecipe()->recipes);
}

}  // namespace
}  // namespace ovf
