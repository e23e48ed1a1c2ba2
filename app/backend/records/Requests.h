#pragma once

// The bodies the app sends. Texts that a new request leaves unset are optional, so that they are left
// out of the body rather than written as empty texts.

#include "app/backend/records/Category.h"

namespace ovf {

struct Authentication {
  int32_t user_id = 0;
  std::optional<std::string> token;

  static constexpr auto Fields() {
    return std::make_tuple(json::Field("user_id", &Authentication::user_id),
                           json::Field("token", &Authentication::token));
  }
};

struct RequestSearch {
  Ref<Authentication> authentication;
  int32_t user_id = 0;
  std::optional<std::string> token;
  List<std::string> keywords = MakeList<std::string>();
  int32_t limit = 0;
  int32_t offset = 0;
  List<int32_t> categories = MakeList<int32_t>();
  int32_t difficulty = 0;
  List<Ref<Tag>> article_tags = MakeList<Ref<Tag>>();
  List<Ref<Tag>> video_tags = MakeList<Ref<Tag>>();
  int32_t candidate = 0;
  bool instructional_video = false;
  List<int32_t> recipes = MakeList<int32_t>();

  static constexpr auto Fields() {
    return std::make_tuple(
        json::Field("authentication", &RequestSearch::authentication), json::Field("user_id", &RequestSearch::user_id),
        json::Field("token", &RequestSearch::token), json::Field("keywords", &RequestSearch::keywords),
        json::Field("limit", &RequestSearch::limit), json::Field("offset", &RequestSearch::offset),
        json::Field("categories", &RequestSearch::categories), json::Field("difficulty", &RequestSearch::difficulty),
        json::Field("article_tags", &RequestSearch::article_tags),
        json::Field("video_tags", &RequestSearch::video_tags), json::Field("candidate", &RequestSearch::candidate),
        json::Field("instructional_video", &RequestSearch::instructional_video),
        json::Field("recipes", &RequestSearch::recipes));
  }
};

// A request that carries nothing but the authentication: home, photo frames, search options.
struct RequestBase {
  Ref<Authentication> authentication;

  static constexpr auto Fields() {
    return std::make_tuple(json::Field("authentication", &RequestBase::authentication));
  }
};

struct RequestHome : RequestBase {};
struct RequestPhotoFrames : RequestBase {};
struct RequestSearchOptions : RequestBase {};

// A request about one item: its uid after the authentication.
struct RequestWithUid : RequestBase {
  int32_t uid = 0;

  static constexpr auto Fields() {
    return std::tuple_cat(RequestBase::Fields(), std::make_tuple(json::Field("uid", &RequestWithUid::uid)));
  }
};

struct RequestRating : RequestWithUid {};
struct RequestRecipeDetail : RequestWithUid {};
struct RequestTheme : RequestWithUid {};

struct RequestPoll : RequestWithUid {
  int32_t vote = 0;  // the uid of the chosen answer

  static constexpr auto Fields() {
    return std::tuple_cat(RequestWithUid::Fields(), std::make_tuple(json::Field("vote", &RequestPoll::vote)));
  }
};

struct RequestPages : RequestBase {
  int32_t limit = 0;
  int32_t offset = 0;

  static constexpr auto Fields() {
    return std::tuple_cat(RequestBase::Fields(), std::make_tuple(json::Field("limit", &RequestPages::limit),
                                                                 json::Field("offset", &RequestPages::offset)));
  }
};

struct RequestArticlePages : RequestPages {
  List<int32_t> article_tags;

  RequestArticlePages() = default;
  // Starts an empty tag list unless tagUid is −1 (no tag filter).
  explicit RequestArticlePages(int32_t tagUid);

  static constexpr auto Fields() {
    return std::tuple_cat(RequestPages::Fields(),
                          std::make_tuple(json::Field("article_tags", &RequestArticlePages::article_tags)));
  }
};

struct RequestVideoPages : RequestPages {
  List<int32_t> video_tags;

  RequestVideoPages() = default;
  // Starts an empty tag list unless tagUid is −1 (no tag filter).
  explicit RequestVideoPages(int32_t tagUid);

  static constexpr auto Fields() {
    return std::tuple_cat(RequestPages::Fields(),
                          std::make_tuple(json::Field("video_tags", &RequestVideoPages::video_tags)));
  }
};

// The player service's site tag.
struct SmartTag {
  int32_t siteId = 0;

  static constexpr auto Fields() { return std::make_tuple(json::Field("siteId", &SmartTag::siteId)); }
};

// Asks the player service for the address of an embeddable player.
struct RequestVideoURL {
  static constexpr int32_t SITE_ID = 43;

  bool autoplay = true;
  bool hasAdConsent = false;
  Ref<SmartTag> smarttag = std::make_shared<SmartTag>(SmartTag{SITE_ID});
  bool share = false;
  bool endscreen = false;

  static constexpr auto Fields() {
    return std::make_tuple(json::Field("autoplay", &RequestVideoURL::autoplay),
                           json::Field("hasAdConsent", &RequestVideoURL::hasAdConsent),
                           json::Field("smarttag", &RequestVideoURL::smarttag),
                           json::Field("share", &RequestVideoURL::share),
                           json::Field("endscreen", &RequestVideoURL::endscreen));
  }
};

}  // namespace ovf
