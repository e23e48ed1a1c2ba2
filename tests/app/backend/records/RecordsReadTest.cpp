// Reading the content API's answers into records.

#include <gtest/gtest.h>

#include "app/backend/records/Records.h"
#include "tests/app/backend/records/AmsterdamTime.h"
#include "tests/app/backend/records/ReadRecord.h"

namespace ovf {
namespace {

using testing::Read;

// The member about is read from the JSON key abstract. A key that is really called about is
// skipped, both next to abstract and on its own, where the member keeps its empty default.
TEST(RecordsRead, CandidateIntroductionTravelsUnderAbstract) {
  auto recipe = Read<Recipe>(R"({"candidate":{"abstract":"x","about":"ignored","uid":4}})");
  ASSERT_TRUE(recipe->candidate);
  EXPECT_EQ(recipe->candidate->about, "x");
  EXPECT_EQ(recipe->candidate->uid, 4);
  auto onlyAbout = Read<Candidate>(R"({"about":"y"})");
  EXPECT_EQ(onlyAbout->about, "");
}

// An absent key and a null both leave version without a value, while an empty text counts as sent.
// Code that asks whether a version came along must therefore test presence and not emptiness.
TEST(RecordsRead, VersionIsPresentOnlyWhenSent) {
  EXPECT_FALSE(Read<HomeFeedResponse>("{}")->version);
  EXPECT_FALSE(Read<HomeFeedResponse>(R"({"version":null})")->version);
  EXPECT_EQ(Read<HomeFeedResponse>(R"({"version":""})")->version, std::optional<std::string>(""));
  EXPECT_EQ(Read<Page>(R"({"version":"2.0.0"})")->version, std::optional<std::string>("2.0.0"));
}

// Any answer can be read as an Error first: one that has no error member, or a null one, gives an
// empty text, so an empty error means that the answer is not an error.
TEST(RecordsRead, ErrorRecordFromAnyAnswer) {
  EXPECT_EQ(Read<Error>(R"({"error":"x","error_message":"m"})")->error, "x");
  EXPECT_EQ(Read<Error>(R"({"uid":3,"name":"taart"})")->error, "");
  // An error that is not a text is still an error: it is kept as its JSON text.
  EXPECT_EQ(Read<Error>(R"({"error":404})")->error, "404");
  // An object is kept as its compact JSON text, so its content can still be shown or logged.
  EXPECT_EQ(Read<Error>(R"({"error":{"code":1}})")->error, R"({"code":1})");
  EXPECT_EQ(Read<Error>(R"({"error":null})")->error, "");
}

// DecodeBoth gives two results from one text, each with its own record and error. The members do
// not get in each other's way: Error takes the error text and Page takes the uid from the same
// object.
TEST(RecordsRead, AnswerReadAsErrorAndRecordWithOneParse) {
  auto [error, page] = json::DecodeBoth<Error, Page>(R"({"error":"not_found","uid":3})");
  ASSERT_TRUE(error && page);
  EXPECT_EQ(error->error, "not_found");
  EXPECT_EQ(page->uid, 3);
  // The text breaks off after the colon. A parse failure hits both results, with the same reason
  // in each, so a caller may report either of them.
  auto [brokenError, brokenPage] = json::DecodeBoth<Error, Page>(R"({"uid":)");
  EXPECT_FALSE(brokenError || brokenPage);
  EXPECT_FALSE(brokenError.error.empty());
  EXPECT_EQ(brokenPage.error, brokenError.error);
}

// Absent and null leave no value, whereas 0 and false are values and must stay apart from them.
// The last case shows that a member of the wrong type, such as "12" in quotes for a number, is
// read as absent and does not make the whole decoding fail.
TEST(RecordsRead, OptionalNumbersKeepTheirPresence) {
  struct Case {
    const char* text;
    std::optional<int32_t> recipe;
    std::optional<bool> isNew;
    std::optional<double> created;
  } cases[] = {
      {R"({})", std::nullopt, std::nullopt, std::nullopt},
      {R"({"recipe":null,"is_new":null,"created":null})", std::nullopt, std::nullopt, std::nullopt},
      {R"({"recipe":0,"is_new":false,"created":0})", 0, false, 0.0},
      {R"({"recipe":12,"is_new":true,"created":1702000000.5})", 12, true, 1702000000.5},
      {R"({"recipe":"12","is_new":"true","created":"1"})", std::nullopt, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    auto item = Read<LintContent>(c.text);
    EXPECT_EQ(item->recipe, c.recipe) << c.text;
    // Both sides are optionals, so the check covers presence as well as value: a false that was
    // sent is not equal to a flag that is missing.
    EXPECT_EQ(item->is_new, c.isNew) << c.text;
    EXPECT_EQ(item->created, c.created) << c.text;
  }
}

// Lists follow the same rule as single values: [] gives a list without items, null gives no list
// at all. Code that loops over such a list has to check the pointer first.
TEST(RecordsRead, SearchOptionsLists) {
  auto options = Read<SearchOptionsResponse>(
      R"({"categories":[{"uid":1,"title":"Brood"}],"difficulties":[1,2,3,4],"article_tags":[],"video_tags":null})");
  // The size is asserted first because the next line reaches into the first item.
  ASSERT_EQ(options->categories->size(), 1u);
  EXPECT_EQ(options->categories->at(0)->title, "Brood");
  EXPECT_EQ(*options->difficulties, (std::vector<int32_t>{1, 2, 3, 4}));
  ASSERT_TRUE(options->article_tags);
  EXPECT_TRUE(options->article_tags->empty());
  EXPECT_FALSE(options->video_tags);
}

// A time with an offset is converted to Amsterdam time, one without an offset is taken as local
// already, and a bare date means midnight. For 12:00:00.250-01:30 the instant is 13:30 UTC, which
// is 15:30 in summer. Free text, impossible dates such as 30 February, hour 25, numbers and null
// all give the empty date, whose stamp is that of year 1, without failing the record.
TEST(RecordsRead, EpisodeBroadcastDateIsAnIsoDateTimeInLocalTime) {
  // The conversion happens while the record is read, so the zone must be set before the first
  // Read.
  testing::UseAmsterdamTime();
  struct Case {
    const char* text;
    std::string stamp;
  } cases[] = {
      {R"({"broadcast_date":"2023-11-14T22:13:20Z"})", "20231114231320"},
      {R"({"broadcast_date":"2023-07-01T12:00:00+02:00"})", "20230701120000"},
      {R"({"broadcast_date":"2023-07-01T12:00:00.250-01:30"})", "20230701153000"},
      {R"({"broadcast_date":"2023-07-01T12:00:00"})", "20230701120000"},
      {R"({"broadcast_date":"2023-07-01"})", "20230701000000"},
      {R"({"broadcast_date":"1 juli 2023"})", "00010101000000"},
      {R"({"broadcast_date":"2023-02-30T12:00:00"})", "00010101000000"},
      {R"({"broadcast_date":"2023-07-01T25:00:00"})", "00010101000000"},
      {R"({"broadcast_date":1688212800})", "00010101000000"},
      {R"({"broadcast_date":null})", "00010101000000"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Read<Episode>(c.text)->broadcast_date.ToStamp(), c.stamp) << c.text;
  }
}

// A home answer shaped as the content API sends it, with every kind of record in it.
constexpr std::string_view HOME_ANSWER = R"({
  "version": "1.0",
  "theme": {"uid": 1, "name": "Kerst", "images": [{"url": "https://x/t.jpg"}],
            "content": [{"uid": 2, "content_type": 1, "image": [{"url": "https://x/c.jpg"}], "recipe": {"uid": 5}}]},
  "highlighted_page": {"uid": 77, "type": "article", "title": "Kerststol", "created": 1702400000,
                       "content": [{"uid": 1, "text": "<p>Hallo</p>"},
                                   {"uid": 2, "button_type": "external", "button_title": "SITE",
                                    "button_external": "https://www.example.nl"}],
                       "tags": ["kerst"]},
  "highlighted_recipe": {"uid": 1, "name": "Kerststol", "difficulty": 3, "rating": 4.5, "cooktime": 90,
                         "images": [{"url": "https://x/1.jpg", "title": "t", "alternative": "a", "description": "d"}],
                         "parts": [{"uid": 1, "name": "Deeg", "preparation": "Kneed 10 minuten.",
                                    "ingredients": [{"amount": 0.5, "unit": "liter", "ingredient": "melk"}]}],
                         "candidate": {"uid": 3, "candidate_id": 33, "title": "Anouk", "abstract": "Bakt graag.",
                                       "mugshot": {"url": "https://x/m.jpg"}, "active": true,
                                       "active_image": [], "inactive_image": null},
                         "episode": {"title": "Aflevering 1", "broadcast_date": "2023-11-14T22:13:20Z"},
                         "tags": ["kerst", "brood"], "shoppingList": "bloem\nmelk",
                         "suggestions": {"recipes": [{"uid": 2, "name": "Oliebollen"}]}},
  "poll": {"uid": 8, "question": "Wie wint?", "end": 1703000000.5,
           "answers": [{"uid": 81, "title": "Anouk", "counter": 12}, {"uid": 82, "title": "Bram", "counter": 7}]},
  "instructional_video_recipes": [{"uid": 9, "instructional_video": true}],
  "categorized_recipes": [{"category": {"uid": 4, "title": "Oud en nieuw"}, "recipes": [{"uid": 2}, {"uid": 3}]},
                          {"category": {"uid": 5, "title": "Taart"}}],
  "candidates": [{"uid": 3, "title": "Anouk"}],
  "lints": [{"title": "Nieuw", "items": [{"type": "recipe", "recipe": 2, "is_new": true, "created": 1702000000},
                                         {"type": "article", "article": 4}]}],
  "content": [{"uid": 6, "button_type": "recipe", "button_recipe": 12, "button_title": "BEKIJK"}],
  "latest": {"article": 1702000000, "video": null, "recipe": 1702100000.5}
})";

// Follows one full answer down through its nested records. Each level hangs on its parent by a
// pointer, so a value found deep down also proves that the records above it were made.
TEST(RecordsRead, HomeAnswerWithEveryKindOfRecord) {
  auto feed = Read<HomeFeedResponse>(HOME_ANSWER);
  ASSERT_TRUE(feed);
  EXPECT_EQ(feed->version, std::optional<std::string>("1.0"));
  EXPECT_EQ(feed->theme->content->at(0)->image->at(0)->url, "https://x/c.jpg");
  EXPECT_EQ(feed->theme->content->at(0)->recipe->uid, 5);
  EXPECT_EQ(feed->highlighted_page->type, Page::TYPE_ARTICLE);
  EXPECT_EQ(feed->highlighted_page->created, 1702400000.0);
  EXPECT_EQ(feed->highlighted_page->content->size(), 2u);
  // The reference points into the feed, which has to stay alive as long as it is used.
  const auto& recipe = *feed->highlighted_recipe;
  EXPECT_EQ(recipe.difficulty, 3);
  // The fractions in this answer, such as 4.5 and 0.5, are exact in binary, so they can be
  // compared with plain equality, even where the member is a float.
  EXPECT_EQ(recipe.rating, 4.5f);
  EXPECT_EQ(recipe.images->at(0)->alternative, "a");
  EXPECT_EQ(recipe.parts->at(0)->ingredients->at(0)->amount, 0.5);
  // The answer sends this text under abstract; the member is called about.
  EXPECT_EQ(recipe.candidate->about, "Bakt graag.");
  EXPECT_EQ(recipe.candidate->mugshot->url, "https://x/m.jpg");
  // The answer sends [] for the active images and null for the inactive ones, so the first is an
  // empty list and the second a null pointer.
  EXPECT_TRUE(recipe.candidate->active_image);
  EXPECT_FALSE(recipe.candidate->inactive_image);
  // Only the year is checked because this test sets no time zone, and no zone can move an instant
  // in mid-November into another year.
  EXPECT_EQ(recipe.episode->broadcast_date.year, 2023);
  EXPECT_EQ(*recipe.tags, (std::vector<std::string>{"kerst", "brood"}));
  EXPECT_EQ(recipe.shoppingList, "bloem\nmelk");
  EXPECT_EQ(recipe.suggestions->recipes->at(0)->name, "Oliebollen");
  EXPECT_EQ(feed->poll->answers->at(1)->counter, 7);
  EXPECT_EQ(feed->poll->end, 1703000000.5);
  EXPECT_TRUE(feed->instructional_video_recipes->at(0)->instructional_video);
  // Asserted, since the lines below use the index of the second row. That row was sent with a
  // category only, so its list of recipes is null.
  ASSERT_EQ(feed->categorized_recipes->size(), 2u);
  EXPECT_EQ(feed->categorized_recipes->at(0)->recipes->size(), 2u);
  EXPECT_FALSE(feed->categorized_recipes->at(1)->recipes);
  // The recipe number is optional; comparing it with 2 fails for a missing value as well as for a
  // wrong one.
  EXPECT_EQ(feed->lints->at(0)->items->at(0)->recipe, 2);
  EXPECT_FALSE(feed->lints->at(0)->items->at(1)->created);
  EXPECT_EQ(feed->content->at(0)->button_recipe, 12);
  EXPECT_FALSE(feed->content->at(0)->call_to_action);  // formed by ProcessContent, not by reading
  EXPECT_EQ(feed->latest->article, 1702000000.0);
  EXPECT_FALSE(feed->latest->video);
}

// Short answers for the records that the home answer does not hold. Each text sends only part of
// the members, and the others keep their defaults without making the decoding fail.
TEST(RecordsRead, OtherAnswers) {
  auto pages = Read<PagesResponse>(R"({"total":2,"pages":[{"uid":1,"type":"video"},{"uid":2}],"tags":[{"uid":3,"title":"Tips"}]})");
  EXPECT_EQ(pages->total, 2);
  EXPECT_EQ(pages->pages->at(0)->type, Page::TYPE_VIDEO);
  EXPECT_EQ(pages->tags->at(0)->title, "Tips");
  auto search = Read<SearchResponse>(R"({"total":1,"recipes":[{"uid":4}],"articles":[{"uid":5}],"videos":[]})");
  EXPECT_EQ(search->recipes->at(0)->uid, 4);
  EXPECT_EQ(search->articles->at(0)->uid, 5);
  auto frames = Read<PhotoFramesResponse>(R"({"photo_frames":[{"uid":1,"id":"frame_kerst","name":"Kerst"}]})");
  EXPECT_EQ(frames->photo_frames->at(0)->id, "frame_kerst");
  // The keys of this answer are written in camel case, unlike the snake case of photo_frames
  // above, and have to match letter for letter.
  auto video = Read<VideoURLResponse>(R"({"token":"t","embedUrl":"https://player.example/e/1","embedCode":"<iframe>"})");
  EXPECT_EQ(video->embedUrl, "https://player.example/e/1");
  auto poll = Read<Poll>(R"({"uid":8,"answers":[{"uid":1,"image":{"url":"https://x/a.png"}}]})");
  EXPECT_EQ(poll->answers->at(0)->image->url, "https://x/a.png");
}

}  // namespace
}  // namespace ovf
