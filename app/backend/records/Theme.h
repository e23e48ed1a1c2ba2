/*
 * Describes a theme, a top-level answer made of an ordered list of content blocks. A block can
 * carry text, images, a video and a whole Recipe side by side, and Fields() passes all of them on
 * whatever content_type says, so choosing among them is left to the reader of the record.
 */
#pragma once

#include "app/backend/records/Recipe.h"

namespace ovf {

struct ThemeContent {
  int32_t uid = 0;
  int32_t content_type = 0;
  RecordText title;
  RecordText text;
  // A list in spite of its singular name, and the key is singular too.
  List<Ref<ImageData>> image;
  RecordText video_url;
  RecordText video_image;
  // A reference, so a block without a recipe can leave it null; test it before use.
  Ref<Recipe> recipe;

  static constexpr auto Fields() {
    return std::make_tuple(json::Field("uid", &ThemeContent::uid),
                           json::Field("content_type", &ThemeContent::content_type),
                           json::Field("title", &ThemeContent::title), json::Field("text", &ThemeContent::text),
                           json::Field("image", &ThemeContent::image), json::Field("video_url", &ThemeContent::video_url),
                           json::Field("video_image", &ThemeContent::video_image),
                           json::Field("recipe", &ThemeContent::recipe));
  }
};

// Search answers reuse this record for both their articles and their videos.
struct ThemeResponse : Response {
  int32_t uid = 0;
  RecordText name;
  RecordText description;
  List<Ref<ImageData>> images;
  List<Ref<ThemeContent>> content;

  static constexpr auto Fields() {
    return std::tuple_cat(Response::Fields(),
                          std::make_tuple(json::Field("uid", &ThemeResponse::uid), json::Field("name", &ThemeResponse::name),
                                          json::Field("description", &ThemeResponse::description),
                                          json::Field("images", &ThemeResponse::images),
                                          json::Field("content", &ThemeResponse::content)));
  }
};

}  // namespace ovf
