#pragma once

#include "app/backend/records/Page.h"
#include "app/backend/records/Poll.h"
#include "app/backend/records/Theme.h"

namespace ovf {

// One item of a mixed row on the home feed.
struct LintContent {
  RecordText type;
  RecordText title;
  Ref<ImageData> image;
  RecordText external_url;
  std::optional<int32_t> recipe;
  std::optional<int32_t> article;
  std::optional<int32_t> video;
  std::optional<int32_t> candidate;
  std::optional<bool> is_new;
  std::optional<double> created;
  DateTime createdDateTime;  // derived from created by SetDateTime; not part of the JSON

  // Sets createdDateTime when created is present; otherwise leaves it as it is.
  void SetDateTime();

  static constexpr auto Fields() {
    return std::make_tuple(json::Field("type", &LintContent::type), json::Field("title", &LintContent::title),
                           json::Field("image", &LintContent::image),
                           json::Field("external_url", &LintContent::external_url),
                           json::Field("recipe", &LintContent::recipe), json::Field("article", &LintContent::article),
                           json::Field("video", &LintContent::video), json::Field("candidate", &LintContent::candidate),
                           json::Field("is_new", &LintContent::is_new), json::Field("created", &LintContent::created));
  }
};

// A horizontal row of mixed items on the home feed.
struct Lint {
  RecordText title;
  List<Ref<LintContent>> items;

  static constexpr auto Fields() {
    return std::make_tuple(json::Field("title", &Lint::title), json::Field("items", &Lint::items));
  }
};

// The times of the newest content, for the new-content markers.
struct Latest {
  std::optional<double> article;
  std::optional<double> video;
  std::optional<double> recipe;
  // Derived by SetDateTimes; not part of the JSON.
  DateTime articleDateTime;
  DateTime videoDateTime;
  DateTime recipeDateTime;

  // Converts the three times to local date-times; an absent time counts as 0 (1 January 1970 UTC).
  void SetDateTimes();

  static constexpr auto Fields() {
    return std::make_tuple(json::Field("article", &Latest::article), json::Field("video", &Latest::video),
                           json::Field("recipe", &Latest::recipe));
  }
};

// The answer to the home request.
struct HomeFeedResponse : Response {
  Ref<ThemeResponse> theme;
  Ref<Page> highlighted_page;
  Ref<Recipe> highlighted_recipe;
  Ref<Poll> poll;
  List<Ref<Recipe>> instructional_video_recipes;
  List<Ref<CategorizedRecipe>> categorized_recipes;
  List<Ref<Candidate>> candidates;
  List<Ref<Lint>> lints;
  List<Ref<PageContent>> content;
  Ref<Latest> latest;

  static constexpr auto Fields() {
    return std::tuple_cat(
        Response::Fields(),
        std::make_tuple(json::Field("theme", &HomeFeedResponse::theme),
                        json::Field("highlighted_page", &HomeFeedResponse::highlighted_page),
                        json::Field("highlighted_recipe", &HomeFeedResponse::highlighted_recipe),
                        json::Field("poll", &HomeFeedResponse::poll),
                        json::Field("instructional_video_recipes", &HomeFeedResponse::instructional_video_recipes),
                        json::Field("categorized_recipes", &HomeFeedResponse::categorized_recipes),
                        json::Field("candidates", &HomeFeedResponse::candidates),
                        json::Field("lints", &HomeFeedResponse::lints), json::Field("content", &HomeFeedResponse::content),
                        json::Field("latest", &HomeFeedResponse::latest)));
  }
};

}  // namespace ovf
