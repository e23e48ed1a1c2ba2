// Request bodies byte for byte, and records written and read back.

#include <gtest/gtest.h>

#include "app/backend/records/Records.h"
#include "tests/app/backend/records/AmsterdamTime.h"
#include "tests/app/backend/records/SampleHomeFeed.h"

namespace ovf {
namespace {

// Pins the exact text: the order of the members, no blanks, zeros and false written out, and
// optional members left out when they have no value. A change in the order of a record's members
// shows up here even if the JSON would mean the same.
TEST(RecordsWrite, RequestBodies) {
  RequestSearch search;
  search.offset = 20;
  RequestSearch saved;
  // The numbers are deliberately not in ascending order: the body must list them as they were
  // assigned.
  saved.recipes->assign({12, 7});
  saved.keywords->push_back("appel \"taart\"");
  saved.article_tags->push_back(std::make_shared<Tag>(Tag{3, "Tips"}));
  saved.video_tags->push_back(std::make_shared<Tag>(Tag{5, std::nullopt}));  // made by the app: no title
  saved.video_tags->push_back(std::make_shared<Tag>(Tag{6, ""}));
  // An empty token is still a value and is written as "", whereas the first request, whose token
  // was not set, has no token member at all.
  saved.token = "";
  saved.authentication = std::make_shared<Authentication>();
  RequestPoll poll;
  poll.uid = 8;
  poll.vote = 81;
  // The bodies are encoded while this table is built, so the requests have to be complete before
  // it. For the article and video pages the constructor's number decides about the tag list: -1
  // gives no list and no member, while 0 and 4 give an empty list, which is written as [].
  struct Case {
    std::string written;
    std::string expected;
  } cases[] = {
      {json::Encode(search),
       R"({"user_id":0,"keywords":[],"limit":0,"offset":20,"categories":[],"difficulty":0,"article_tags":[],)"
       R"("video_tags":[],"candidate":0,"instructional_video":false,"recipes":[]})"},
      {json::Encode(saved),
       R"({"authentication":{"user_id":0},"user_id":0,"token":"","keywords":["appel \"taart\""],"limit":0,)"
       R"("offset":0,"categories":[],"difficulty":0,"article_tags":[{"uid":3,"title":"Tips"}],)"
       R"("video_tags":[{"uid":5},{"uid":6,"title":""}],)"
       R"("candidate":0,"instructional_video":false,"recipes":[12,7]})"},
      {json::Encode(poll), R"({"uid":8,"vote":81})"},
      {json::Encode(RequestVideoURL{}),
       R"({"autoplay":true,"hasAdConsent":false,"smarttag":{"siteId":43},"share":false,"endscreen":false})"},
      {json::Encode(RequestHome{}), "{}"},
      {json::Encode(RequestRating{}), R"({"uid":0})"},
      {json::Encode(RequestPages{}), R"({"limit":0,"offset":0})"},
      {json::Encode(RequestArticlePages(-1)), R"({"limit":0,"offset":0})"},
      {json::Encode(RequestArticlePages(4)), R"({"limit":0,"offset":0,"article_tags":[]})"},
      {json::Encode(RequestVideoPages(-1)), R"({"limit":0,"offset":0})"},
      {json::Encode(RequestVideoPages(0)), R"({"limit":0,"offset":0,"video_tags":[]})"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.written, c.expected);
}

// The lists of a new request exist and are empty, so callers can add to them straight away, as the
// test above does; authentication and token are absent until they are set.
TEST(RecordsWrite, NewSearchRequestStartsEmpty) {
  RequestSearch search;
  EXPECT_FALSE(search.authentication);
  EXPECT_FALSE(search.token);
  for (bool empty : {search.keywords->empty(), search.categories->empty(), search.article_tags->empty(),
                     search.video_tags->empty(), search.recipes->empty()}) {
    EXPECT_TRUE(empty);
  }
  EXPECT_EQ(search.limit + search.offset + search.difficulty + search.candidate + search.user_id, 0);
  EXPECT_FALSE(search.instructional_video);
  // Two new requests do not share their lists.
  RequestSearch other;
  // The lists are held by pointer, so a default shared between requests would leak an item from
  // one search into the next.
  other.recipes->push_back(1);
  EXPECT_TRUE(search.recipes->empty());
}

template <class T>
void ExpectRoundTrip(const T& record) {
  // Texts are compared instead of records, because records hold pointers that differ after
  // decoding even when the content is the same. A member that is not written at all goes unnoticed
  // here.
  const std::string text = json::Encode(record);
  auto back = json::Decode<T>(text);
  ASSERT_TRUE(back) << back.error;
  EXPECT_EQ(json::Encode(*back), text);
}

TEST(RecordsWrite, RoundTrips) {
  // The sample recipes carry a broadcast date made in local time, so the zone is fixed before they
  // are built.
  testing::UseAmsterdamTime();
  ExpectRoundTrip(testing::MakeSampleHomeFeed(3, 4));
  ExpectRoundTrip(*testing::SampleRecipe(5, true));
  RequestSearch search;
  search.token = "t";
  // Includes a negative uid, which has to come back with its sign.
  search.categories->assign({-2, 4});
  ExpectRoundTrip(search);
  ExpectRoundTrip(RequestVideoURL{});
  PagesResponse pages;
  // One page with nothing but defaults next to an empty list of tags: neither may disappear or
  // turn into null on the way.
  pages.pages = MakeList<Ref<Page>>();
  pages.pages->push_back(std::make_shared<Page>());
  pages.tags = MakeList<Ref<Tag>>();
  ExpectRoundTrip(pages);
}

// Checks in the records themselves what equal texts cannot tell apart by name: an empty text, an
// empty list and a 0.0 come back as present, while the candidates and the article that were not
// set come back as absent.
TEST(RecordsWrite, RoundTripKeepsPresenceAndEmptiness) {
  HomeFeedResponse feed;
  feed.version = "";
  feed.lints = MakeList<Ref<Lint>>();
  feed.latest = std::make_shared<Latest>();
  feed.latest->video = 0.0;
  auto back = json::Decode<HomeFeedResponse>(json::Encode(feed));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->version, std::optional<std::string>(""));
  ASSERT_TRUE(back->lints);
  EXPECT_TRUE(back->lints->empty());
  EXPECT_FALSE(back->candidates);
  EXPECT_FALSE(back->latest->article);
  EXPECT_EQ(back->latest->video, 0.0);
}

TEST(RecordsWrite, DerivedValuesAreNotWritten) {
  Page page;
  page.created = 1.0;
  // Fills createdDateTime, so that there is a derived value which could end up in the text.
  page.SetDateTime();
  const std::string text = json::Encode(page);
  EXPECT_EQ(text.find("createdDateTime"), std::string::npos) << text;
  Category category;
  category.title = "Oud en nieuw";
  // The exact text shows that the id made from the title is not sent along either.
  EXPECT_EQ(json::Encode(category), R"({"uid":0,"title":"Oud en nieuw"})");
  Candidate candidate;
  candidate.about = "x";
  // The writing side of the renamed key: about goes out as abstract, the same key it is read from.
  EXPECT_NE(json::Encode(candidate).find(R"("abstract":"x")"), std::string::npos);
}

}  // namespace
}  // namespace ovf
