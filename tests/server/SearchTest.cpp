/*
 * Checks recipe search from the text of a request body to the ids it finds. A body passes through
 * Json::Parse and ParseRecipeQuery, and MatchRecipes then runs the query on a catalogue loaded
 * from the fixture content. PageOf is tested apart, since the matches are not yet cut into pages.
 * Text folding and malformed bodies have their own tests, which need no catalogue.
 */
#include <gtest/gtest.h>

#include "server/Catalogue.h"
#include "server/Search.h"
#include "server/TextFold.h"
#include "tests/server/TestSupport.h"

namespace ovf::server {
namespace {

TEST(ServerTextFold, FoldsCaseAccentsAndMarkup) {
  EXPECT_EQ(FoldForSearch("Crème BRÛLÉE"), "creme brulee");
  // Each tag turns into a space, hence the leading one and the one before the ampersand, which is
  // the decoded entity.
  EXPECT_EQ(FoldForSearch("<b>Rozijnen</b>&amp;kruim"), " rozijnen &kruim");
  // The space ends the hex escape; without it the letters ABC would be read as more hex digits.
  EXPECT_EQ(FoldForSearch("\xff\xfe ABC"), "\xff\xfe abc") << "invalid UTF-8 still folds its ASCII";
}

Catalogue LoadFixture() {
  std::vector<std::string> problems;
  auto catalogue = Catalogue::Load(testing::FixtureContentDir(), {"M", "V", "B"},
                                   std::chrono::system_clock::time_point(std::chrono::seconds(1000000)), &problems);
  // The message is evaluated only on failure, so front() is not called on an empty vector.
  EXPECT_TRUE(problems.empty()) << problems.front();
  return catalogue;
}

struct SearchCase {
  const char* name;
  const char* body;
  std::vector<int> expected;
};

class ServerSearch : public ::testing::TestWithParam<SearchCase> {};

TEST_P(ServerSearch, MatchesTheExpectedRecipes) {
  // Loaded by the first case to run in the process and shared with the later ones.
  static const Catalogue catalogue = LoadFixture();
  auto body = Json::Parse(GetParam().body);
  ASSERT_TRUE(body);
  std::string error;
  auto query = ParseRecipeQuery(*body, &error);
  ASSERT_TRUE(query) << error;
  EXPECT_EQ(MatchRecipes(catalogue, *query), GetParam().expected);
}

// Names become part of the test names, so they must be unique and hold only letters, digits and
// underscores. Expected ids are compared in order. Naming recipes [4,99,1,3] gives 4, 1, 3: the
// unknown 99 is dropped and the keyword pizza, which alone matches nothing, is not applied.
INSTANTIATE_TEST_SUITE_P(
    Table, ServerSearch,
    ::testing::Values(
        SearchCase{"everything", R"({})", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        SearchCase{"name_any_case", R"({"keywords":["APPELTAART"]})", {1}},
        SearchCase{"diacritics_ignored", R"({"keywords":["creme brulee"]})", {2}},
        SearchCase{"diacritics_in_query", R"({"keywords":["CRÈME"]})", {2}},
        SearchCase{"description", R"({"keywords":["rozijnen"]})", {1}},
        SearchCase{"ingredient", R"({"keywords":["amandelspijs"]})", {3}},
        SearchCase{"tag", R"({"keywords":["ontbijt"]})", {4}},
        SearchCase{"all_words_must_match", R"({"keywords":["brood stevig"]})", {4}},
        SearchCase{"no_match", R"({"keywords":["pizza"]})", {}},
        SearchCase{"blank_keyword_ignored", R"({"keywords":["  "],"difficulty":4})", {3}},
        SearchCase{"categories_any_of", R"({"categories":[10,30]})", {1, 3, 4}},
        SearchCase{"bake_video_pseudo_category", R"({"categories":[0]})", {1, 3}},
        SearchCase{"difficulty_zero_is_any", R"({"difficulty":0,"categories":[20]})", {2, 3}},
        SearchCase{"difficulty", R"({"difficulty":1,"categories":[30,10]})", {4}},
        SearchCase{"instructional_video", R"({"instructional_video":true})", {1, 3}},
        SearchCase{"candidate_by_number", R"({"candidate":2})", {3}},
        SearchCase{"recipes_in_given_order", R"({"recipes":[4,99,1,3],"keywords":["pizza"]})", {4, 1, 3}},
        SearchCase{"app_default_body",
                   R"({"user_id":0,"keywords":[],"limit":0,"offset":20,"categories":[],"difficulty":0,"article_tags":[],"video_tags":[],"candidate":0,"instructional_video":false,"recipes":[]})",
                   {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ServerSearchBody, WrongTypesAreMalformed) {
  // Every text is valid JSON, so the refusal has to come from ParseRecipeQuery.
  for (const char* text : {R"([])", R"({"keywords":"appel"})", R"({"keywords":[1]})", R"({"categories":["a"]})",
                           R"({"offset":-1})", R"({"difficulty":"1"})", R"({"instructional_video":1})",
                           R"({"recipes":[1.5]})"}) {
    auto body = Json::Parse(text);
    ASSERT_TRUE(body) << text;
    std::string error;
    EXPECT_FALSE(ParseRecipeQuery(*body, &error)) << text;
    EXPECT_FALSE(error.empty());
  }
}

TEST(ServerSearchBody, PagesHoldTenUnlessRecipesAreNamed) {
  RecipeQuery query;
  // The pair is the first index and the one past the last: offset 10 of 12 gives 10 to 12, and
  // offset 40 is pulled back to 12, an empty page.
  EXPECT_EQ(PageOf(query, 12), std::make_pair(std::size_t{0}, std::size_t{10}));
  query.offset = 10;
  EXPECT_EQ(PageOf(query, 12), std::make_pair(std::size_t{10}, std::size_t{12}));
  query.offset = 40;
  EXPECT_EQ(PageOf(query, 12), std::make_pair(std::size_t{12}, std::size_t{12}));
  query.offset = 0;
  query.recipes = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  EXPECT_EQ(PageOf(query, 12), std::make_pair(std::size_t{0}, std::size_t{12}));
}

}  // namespace
}  // namespace ovf::server
