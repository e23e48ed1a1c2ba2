/*
 * Gives the shapes of answers that wrap lists of other records, plus the player service's answer.
 * Each top-level answer extends Response and prepends the base table in its Fields(), while
 * PhotoFrame is only an entry within one of them and stands alone. The lists hold references to
 * records declared elsewhere, so a Recipe found by a search has the same type as one loaded by
 * itself.
 */
#pragma once

// The answers of the page-list, search, search-option and photo-frame requests and of the player
// service.

#include "app/backend/records/Page.h"
#include "app/backend/records/Theme.h"

namespace ovf {

struct PagesResponse : Response {
  // A value of its own, not worked out from pages. Page requests carry a limit and an offset, so
  // do not take it for the length of the list below.
  int32_t total = 0;
  List<Ref<Page>> pages;
  List<Ref<Tag>> tags;

  static constexpr auto Fields() {
    return std::tuple_cat(Response::Fields(),
                          std::make_tuple(json::Field("total", &PagesResponse::total),
                                          json::Field("pages", &PagesResponse::pages),
                                          json::Field("tags", &PagesResponse::tags)));
  }
};

struct SearchResponse : Response {
  int32_t total = 0;
  List<Ref<Recipe>> recipes;
  // Articles and videos share one record type; only the list an entry is in tells them apart here.
  List<Ref<ThemeResponse>> articles;
  List<Ref<ThemeResponse>> videos;

  static constexpr auto Fields() {
    return std::tuple_cat(Response::Fields(),
                          std::make_tuple(json::Field("total", &SearchResponse::total),
                                          json::Field("recipes", &SearchResponse::recipes),
                                          json::Field("articles", &SearchResponse::articles),
                                          json::Field("videos", &SearchResponse::videos)));
  }
};

struct SearchOptionsResponse : Response {
  List<Ref<Category>> categories;
  // Plain numbers rather than records, of the same type as Recipe::difficulty and the difficulty
  // in RequestSearch.
  List<int32_t> difficulties;
  List<Ref<Tag>> article_tags;
  List<Ref<Tag>> video_tags;

  static constexpr auto Fields() {
    return std::tuple_cat(Response::Fields(),
                          std::make_tuple(json::Field("categories", &SearchOptionsResponse::categories),
                                          json::Field("difficulties", &SearchOptionsResponse::difficulties),
                                          json::Field("article_tags", &SearchOptionsResponse::article_tags),
                                          json::Field("video_tags", &SearchOptionsResponse::video_tags)));
  }
};

struct PhotoFrame {
  int32_t uid = 0;
  std::string id;  // matched against the frames the app carries
  std::string name;

  static constexpr auto Fields() {
    return std::make_tuple(json::Field("uid", &PhotoFrame::uid), json::Field("id", &PhotoFrame::id),
                           json::Field("name", &PhotoFrame::name));
  }
};

struct PhotoFramesResponse : Response {
  List<Ref<PhotoFrame>> photo_frames;

  static constexpr auto Fields() {
    return std::tuple_cat(Response::Fields(),
                          std::make_tuple(json::Field("photo_frames", &PhotoFramesResponse::photo_frames)));
  }
};

// The player service's answer: the address of an embeddable web player.
struct VideoURLResponse : Response {
  // The inherited version is optional, so an answer without it still fits this record.
  std::string token;
  std::string embedUrl;
  std::string embedCode;

  static constexpr auto Fields() {
    return std::tuple_cat(Response::Fields(),
                          std::make_tuple(json::Field("token", &VideoURLResponse::token),
                                          json::Field("embedUrl", &VideoURLResponse::embedUrl),
                                          json::Field("embedCode", &VideoURLResponse::embedCode)));
  }
};

}  // namespace ovf
