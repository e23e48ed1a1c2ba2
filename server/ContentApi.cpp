/*
 * Builds the content API's answers by joining the read-only catalogue with the votes and ratings
 * in the store. Catalogue records refer to one another by uid; the private helpers put copies of
 * the records in place of those references, so the catalogue itself never changes. A recipe looked
 * up by uid gets its rating from AverageRating at that moment, and the poll's counters get the
 * stored votes added. The public methods check their text or JSON input first and answer a refusal
 * with an ErrorReply.
 */
#include "server/ContentApi.h"

#include <algorithm>
#include <cmath>

#include "server/Search.h"
#include "server/TextFold.h"

namespace ovf::server {
namespace {

// A page without a "created" field counts as 0, so it sorts behind the dated pages and cannot
// raise the home answer's latest times.
double CreatedOf(const Json& page) {
  const Json* created = page.Find("created");
  return created ? created->AsDouble() : 0.0;
}

std::string TypeOf(const Json& page) {
  const Json* type = page.Find("type");
  return type ? type->AsString() : std::string();
}

}  // namespace

ApiReply ErrorReply(int status, std::string_view code, std::string_view message) {
  Json body = Json::MakeObject();
  body.Set("error", code);
  body.Set("error_message", message);
  return ApiReply{status, std::move(body)};
}

ContentApi::ContentApi(const Catalogue& catalogue, VoteStore& store, Clock clock)
    : catalogue_(catalogue), store_(store), clock_(std::move(clock)) {
  if (!clock_) clock_ = [] { return std::chrono::system_clock::now(); };
}

// The catalogue's rating joins as one more rating only when it is above zero; otherwise it adds
// neither to the sum nor to the count. With a catalogue rating of 4 and two given ratings of 5 the
// sum is 14 and the count 3, so 466.67 rounds to 467 and the answer is 4.67. No ratings at all
// give 0.
double ContentApi::AverageRating(int uid) const {
  double seed = 0;
  if (auto recipe = catalogue_.recipes.find(uid); recipe != catalogue_.recipes.end()) {
    if (const Json* rating = recipe->second.Find("rating")) seed = rating->AsDouble();
  }
  auto given = store_.Ratings(uid);
  double sum = given.sum + (seed > 0 ? seed : 0);
  int count = given.count + (seed > 0 ? 1 : 0);
  if (count == 0) return 0;
  return std::round(sum / count * 100.0) / 100.0;
}

// Returns a null Json for an unknown uid, which the callers test with IsNull. Leaving out
// "suggestions" also ends the expansion: FullRecipe fills its suggestions with these short
// records, so two recipes that suggest each other cannot expand forever.
Json ContentApi::ShortRecipe(int uid) const {
  auto found = catalogue_.recipes.find(uid);
  if (found == catalogue_.recipes.end()) return Json();
  Json recipe = Json::MakeObject();
  for (const auto& [key, value] : found->second.Members()) {
    if (key == "parts" || key == "suggestions") continue;
    recipe.Members().emplace_back(key, value);
  }
  recipe.Set("rating", AverageRating(uid));
  return recipe;
}

Json ContentApi::FullRecipe(int uid) const {
  auto found = catalogue_.recipes.find(uid);
  if (found == catalogue_.recipes.end()) return Json();
  Json recipe = found->second;
  recipe.Set("rating", AverageRating(uid));
  if (Json* suggestions = recipe.Find("suggestions")) {
    if (Json* recipes = suggestions->Find("recipes")) *recipes = RecipeList(*recipes);
  }
  return recipe;
}

// Keeps the order of the input but drops uids the catalogue does not know, so the list can come
// out shorter: 3, 99, 5 without a recipe 99 gives recipes 3 and 5.
Json ContentApi::RecipeList(const Json& uids) const {
  Json list = Json::MakeArray();
  for (const Json& item : uids.Items()) {
    auto uid = ReferencedUid(item);
    if (!uid) {
      if (item.IsObject()) list.Push(item);  // a record written out in full stays as it is
      continue;
    }
    Json recipe = ShortRecipe(*uid);
    if (!recipe.IsNull()) list.Push(std::move(recipe));
  }
  return list;
}

// Changes the holder in place. A known uid becomes the short recipe, an unknown one takes the
// whole field away rather than leave a bare reference, and a value that is no reference stays.
// After Erase the pointer must not be used again.
void ContentApi::ExpandRecipeReference(Json& holder, std::string_view key) const {
  Json* value = holder.Find(key);
  if (!value) return;
  if (auto uid = ReferencedUid(*value)) {
    Json recipe = ShortRecipe(*uid);
    if (recipe.IsNull()) holder.Erase(key);
    else *value = std::move(recipe);
  }
}

Json ContentApi::ListedPage(const Json& page) const {
  Json listed = Json::MakeObject();
  for (const auto& [key, value] : page.Members()) {
    if (key != "content") listed.Members().emplace_back(key, value);
  }
  return listed;
}

Json ContentApi::FullPage(const Json& page) const {
  Json full = page;
  if (Json* content = full.Find("content")) {
    for (Json& block : content->Items()) ExpandRecipeReference(block, "recipe");
  }
  return full;
}

// The stored votes are added to a copy, so repeated calls do not add them twice: a catalogue
// counter of 10 with 3 stored votes gives 13 each time. Without a poll the result is null, and
// Home then leaves the field out.
Json ContentApi::CurrentPoll() const {
  if (!catalogue_.poll) return Json();
  Json poll = *catalogue_.poll;
  int pollUid = static_cast<int>(poll["uid"].AsInt());
  if (Json* answers = poll.Find("answers")) {
    for (Json& answer : answers->Items()) {
      int answerUid = static_cast<int>(answer["uid"].AsInt());
      answer.Set("counter", answer["counter"].AsInt() + store_.Votes(pollUid, answerUid));
    }
  }
  return poll;
}

// Walks the catalogue's home skeleton field by field. A field the skeleton lacks is left out of
// the answer, while "latest" is set on every call.
ApiReply ContentApi::Home() const {
  const Json& skeleton = catalogue_.home;
  Json home = Json::MakeObject();
  if (const Json* theme = skeleton.Find("theme")) home.Set("theme", *theme);
  if (const Json* page = skeleton.Find("highlighted_page")) {
    if (auto uid = ReferencedUid(*page)) {
      if (auto found = catalogue_.pages.find(*uid); found != catalogue_.pages.end()) {
        home.Set("highlighted_page", ListedPage(found->second));
      }
    } else if (page->IsObject()) {
      home.Set("highlighted_page", *page);
    }
  }
  if (const Json* recipe = skeleton.Find("highlighted_recipe")) {
    home.Set("highlighted_recipe", *recipe);
    ExpandRecipeReference(home, "highlighted_recipe");
  }
  if (Json poll = CurrentPoll(); !poll.IsNull()) home.Set("poll", std::move(poll));
  if (const Json* recipes = skeleton.Find("instructional_video_recipes")) {
    home.Set("instructional_video_recipes", RecipeList(*recipes));
  }
  if (const Json* rows = skeleton.Find("categorized_recipes")) {
    Json expanded = Json::MakeArray();
    for (const Json& row : rows->Items()) {
      Json out = Json::MakeObject();
      if (const Json* category = row.Find("category")) {
        // Starts from the skeleton's own value, so a category uid that matches nothing goes out
        // unchanged. The loop does not stop at a match; with duplicate uids the last category
        // wins.
        Json value = *category;
        if (auto uid = ReferencedUid(*category)) {
          for (const Json& known : catalogue_.categories.Items()) {
            if (const Json* knownUid = known.Find("uid"); knownUid && knownUid->AsInt() == *uid) value = known;
          }
        }
        out.Set("category", std::move(value));
      }
      const Json* recipes = row.Find("recipes");
      out.Set("recipes", recipes ? RecipeList(*recipes) : Json::MakeArray());
      expanded.Push(std::move(out));
    }
    home.Set("categorized_recipes", std::move(expanded));
  }
  if (const Json* candidates = skeleton.Find("candidates")) {
    Json expanded = Json::MakeArray();
    for (const Json& item : candidates->Items()) {
      if (auto uid = ReferencedUid(item)) {
        if (auto found = catalogue_.candidates.find(*uid); found != catalogue_.candidates.end()) {
          expanded.Push(found->second);
        }
      } else if (item.IsObject()) {
        expanded.Push(item);
      }
    }
    home.Set("candidates", std::move(expanded));
  }
  if (const Json* lints = skeleton.Find("lints")) home.Set("lints", *lints);
  if (const Json* content = skeleton.Find("content")) {
    Json blocks = *content;
    for (Json& block : blocks.Items()) ExpandRecipeReference(block, "recipe");
    home.Set("content", std::move(blocks));
  }
  Json latest = Json::MakeObject();
  double article = 0, video = 0;
  for (const auto& [uid, page] : catalogue_.pages) {
    double created = CreatedOf(page);
    if (TypeOf(page) == "article") article = std::max(article, created);
    else if (TypeOf(page) == "video") video = std::max(video, created);
  }
  latest.Set("article", article);
  latest.Set("video", video);
  latest.Set("recipe", catalogue_.recipeLatest);
  home.Set("latest", std::move(latest));
  return ApiReply{200, std::move(home)};
}

ApiReply ContentApi::Recipe(std::string_view uidText) const {
  auto uid = ParseInt(uidText);
  if (!uid) return ErrorReply(400, "bad_request", "uid must be a number");
  Json recipe = FullRecipe(*uid);
  if (recipe.IsNull()) return ErrorReply(404, "not_found", "no recipe with uid " + std::to_string(*uid));
  return ApiReply{200, std::move(recipe)};
}

// A page of the other kind gets the same 404 as a missing one, so an article cannot be read as a
// video.
ApiReply ContentApi::Page(std::string_view type, std::string_view uidText) const {
  auto uid = ParseInt(uidText);
  if (!uid) return ErrorReply(400, "bad_request", "uid must be a number");
  auto found = catalogue_.pages.find(*uid);
  if (found == catalogue_.pages.end() || TypeOf(found->second) != type) {
    return ErrorReply(404, "not_found", "no " + std::string(type) + " page with uid " + std::to_string(*uid));
  }
  return ApiReply{200, FullPage(found->second)};
}

// Tags arrive as uids but pages name theirs by title, so each uid is turned into its folded title
// and compared with the page's folded tags. One shared tag is enough: asking for tags 3 and 7
// gives the pages that carry either. No tags match every page of the type, and one unknown tag
// fails the whole request.
ApiReply ContentApi::Pages(std::string_view type, const std::vector<std::string>& tagUids) const {
  const Json& tags = type == "article" ? catalogue_.articleTags : catalogue_.videoTags;
  std::vector<std::string> wanted;  // folded tag titles
  for (const auto& text : tagUids) {
    auto uid = ParseInt(text);
    if (!uid) return ErrorReply(400, "bad_request", "a tag must be a number");
    bool known = false;
    for (const Json& tag : tags.Items()) {
      if (const Json* tagUid = tag.Find("uid"); tagUid && tagUid->AsInt() == *uid) {
        wanted.push_back(FoldForSearch(tag.Find("title") ? tag.Find("title")->AsString() : ""));
        known = true;
      }
    }
    if (!known) return ErrorReply(404, "not_found", "no " + std::string(type) + " tag " + text);
  }
  std::vector<const Json*> pages;
  for (const auto& [uid, page] : catalogue_.pages) {
    if (TypeOf(page) != type) continue;
    bool match = wanted.empty();
    if (const Json* pageTags = page.Find("tags"); pageTags && !match) {
      for (const Json& tag : pageTags->Items()) {
        if (std::find(wanted.begin(), wanted.end(), FoldForSearch(tag.AsString())) != wanted.end()) match = true;
      }
    }
    if (match) pages.push_back(&page);
  }
  // Newest first, as the page lists show them.
  std::stable_sort(pages.begin(), pages.end(),
                   [](const Json* a, const Json* b) { return CreatedOf(*a) > CreatedOf(*b); });
  Json answer = Json::MakeObject();
  answer.Set("total", static_cast<std::int64_t>(pages.size()));
  Json list = Json::MakeArray();
  for (const Json* page : pages) list.Push(ListedPage(*page));
  answer.Set("pages", std::move(list));
  answer.Set("tags", tags);
  return ApiReply{200, std::move(answer)};
}

ApiReply ContentApi::SearchOptions() const {
  Json answer = Json::MakeObject();
  answer.Set("categories", catalogue_.categories);
  Json difficulties = Json::MakeArray();
  for (int level : catalogue_.difficulties) difficulties.Push(level);
  answer.Set("difficulties", std::move(difficulties));
  answer.Set("article_tags", catalogue_.articleTags);
  answer.Set("video_tags", catalogue_.videoTags);
  return ApiReply{200, std::move(answer)};
}

// The total counts all matches, while only the half-open range from begin to end is expanded: 45
// uids with begin 20 and end 40 give a total of 45 and 20 recipes. The end must not exceed
// uids.size(), as the index is not checked; both callers take the range from PageOf.
Json ContentApi::SearchAnswer(const std::vector<int>& uids, std::size_t begin, std::size_t end) const {
  Json answer = Json::MakeObject();
  answer.Set("total", static_cast<std::int64_t>(uids.size()));
  Json recipes = Json::MakeArray();
  for (std::size_t i = begin; i < end; ++i) recipes.Push(FullRecipe(uids[i]));
  answer.Set("recipes", std::move(recipes));
  answer.Set("articles", Json::MakeArray());
  answer.Set("videos", Json::MakeArray());
  return answer;
}

ApiReply ContentApi::Search(std::string_view body) const {
  auto json = Json::Parse(body);
  if (!json) return ErrorReply(400, "malformed_body", "the search body is not JSON");
  std::string error;
  auto query = ParseRecipeQuery(*json, &error);
  if (!query) return ErrorReply(400, "malformed_body", error);
  auto uids = MatchRecipes(catalogue_, *query);
  // Category -2 in the query puts the matches in order of average rating, best first. The sort
  // comes before the paging, since otherwise each page would be sorted only within itself.
  if (std::find(query->categories.begin(), query->categories.end(), -2) != query->categories.end()) {
    std::stable_sort(uids.begin(), uids.end(), [&](int a, int b) { return AverageRating(a) > AverageRating(b); });
  }
  auto [begin, end] = PageOf(*query, uids.size());
  return ApiReply{200, SearchAnswer(uids, begin, end)};
}

ApiReply ContentApi::TopRated(std::string_view offsetText) const {
  auto offset = ParseInt(offsetText);
  if (!offset || *offset < 0) return ErrorReply(400, "bad_request", "offset must be a number from 0");
  RecipeQuery query;
  query.offset = *offset;
  // The ratings are worked out once per recipe before the sort. Equal ratings keep the catalogue's
  // order because the sort is stable, so paging by offset does not shuffle them.
  std::vector<std::pair<double, int>> rated;
  for (const auto& [uid, recipe] : catalogue_.recipes) rated.emplace_back(AverageRating(uid), uid);
  std::stable_sort(rated.begin(), rated.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<int> uids;
  for (const auto& [rating, uid] : rated) uids.push_back(uid);
  auto [begin, end] = PageOf(query, uids.size());
  return ApiReply{200, SearchAnswer(uids, begin, end)};
}

// The checks go from the body's form to the poll, the answer and the closing time, and only then
// is the vote stored, so a refused vote leaves no trace. The reply reads the poll after storing,
// so its counters include this vote.
ApiReply ContentApi::Vote(std::string_view body) const {
  auto json = Json::Parse(body);
  if (!json || !json->IsObject()) return ErrorReply(400, "malformed_body", "the vote body is not a JSON object");
  const Json* uid = json->Find("uid");
  const Json* vote = json->Find("vote");
  if (!uid || !uid->IsInt() || !vote || !vote->IsInt()) {
    return ErrorReply(400, "malformed_body", "a vote needs the numbers uid and vote");
  }
  if (!catalogue_.poll || (*catalogue_.poll).Find("uid") == nullptr ||
      (*catalogue_.poll).Find("uid")->AsInt() != uid->AsInt()) {
    return ErrorReply(404, "not_found", "no poll with uid " + std::to_string(uid->AsInt()));
  }
  bool known = false;
  if (const Json* answers = catalogue_.poll->Find("answers")) {
    for (const Json& answer : answers->Items()) {
      if (const Json* answerUid = answer.Find("uid"); answerUid && answerUid->AsInt() == vote->AsInt()) known = true;
    }
  }
  if (!known) return ErrorReply(404, "not_found", "the poll has no answer " + std::to_string(vote->AsInt()));
  // A poll without an end, or with one of zero or less, never closes. The end itself already
  // counts as closed: with an end of 1000, a vote at 999.9 is taken and one at 1000 gets 409.
  if (const Json* end = catalogue_.poll->Find("end")) {
    double now = std::chrono::duration<double>(clock_().time_since_epoch()).count();
    if (end->AsDouble() > 0 && now >= end->AsDouble()) return ErrorReply(409, "poll_closed", "the poll has ended");
  }
  if (!store_.AddVote(static_cast<int>(uid->AsInt()), static_cast<int>(vote->AsInt()))) {
    return ErrorReply(500, "storage_failed", "the vote could not be stored");
  }
  return ApiReply{200, CurrentPoll()};
}

// The recipe is looked up before storing, so no rating is kept for an unknown uid. In the answer
// "rating" is the average with the new rating included, and "user_rating" repeats the one just
// given.
ApiReply ContentApi::Rate(std::string_view uidText, std::string_view ratingText) const {
  auto uid = ParseInt(uidText);
  auto rating = ParseInt(ratingText);
  if (!uid || !rating) return ErrorReply(400, "bad_request", "uid and rating must be numbers");
  if (*rating < 1 || *rating > 5) return ErrorReply(400, "bad_request", "a rating lies between 1 and 5");
  if (catalogue_.recipes.find(*uid) == catalogue_.recipes.end()) {
    return ErrorReply(404, "not_found", "no recipe with uid " + std::to_string(*uid));
  }
  if (!store_.AddRating(*uid, *rating)) return ErrorReply(500, "storage_failed", "the rating could not be stored");
  Json recipe = FullRecipe(*uid);
  recipe.Set("user_rating", static_cast<double>(*rating));
  return ApiReply{200, std::move(recipe)};
}

ApiReply ContentApi::PhotoFrames() const { return ApiReply{200, catalogue_.photoFrames}; }

}  // namespace ovf::server
