/*
 * Declares article and video pages, their content blocks and buttons, and the item that holds a
 * recipe or a page. Decoding fills the members named in each Fields() table; Page::SetDateTime and
 * Page::ProcessContent then derive the rest. ProcessContent on a page passes the call on to its
 * blocks, which gather their flat button fields into a CallToAction. Nested records are held by
 * shared pointers, so a copied page shares its blocks with the original.
 */
#pragma once

#include <string_view>

#include "app/backend/records/Recipe.h"

namespace ovf {

// The button of a content block.
struct CallToAction {
  RecordText button_title;
  RecordText button_type;
  RecordText button_external;
  // The three targets are optional so that a missing id differs from an id of 0.
  std::optional<int32_t> button_recipe;
  std::optional<int32_t> button_article_page;
  std::optional<int32_t> button_video_page;

  // Declaring the constructor below suppresses the implicit default one, so it is requested here
  // to allow an empty button to be created.
  CallToAction() = default;
  CallToAction(std::string_view title, std::string_view type, std::string_view external, std::optional<int32_t> recipe,
               std::optional<int32_t> article_page, std::optional<int32_t> video_page);

  static constexpr auto Fields() {
    return std::make_tuple(json::Field("button_title", &CallToAction::button_title),
                           json::Field("button_type", &CallToAction::button_type),
                           json::Field("button_external", &CallToAction::button_external),
                           json::Field("button_recipe", &CallToAction::button_recipe),
                           json::Field("button_article_page", &CallToAction::button_article_page),
                           json::Field("button_video_page", &CallToAction::button_video_page));
  }
};

// One block of a page body, or one call-to-action of the home feed.
struct PageContent {
  int32_t uid = 0;
  int32_t content_type = 0;
  RecordText title;
  RecordText text;
  Ref<ImageData> image;
  RecordText video_url;
  RecordText interactive_video_id;
  RecordText video_image;
  Ref<Recipe> recipe;
  // These six fields hold the button as it lies flat in the block. ProcessContent copies them, so
  // changing one afterwards does not alter call_to_action until it runs again.
  RecordText button_title;
  RecordText button_type;
  RecordText button_external;
  std::optional<int32_t> button_recipe;
  std::optional<int32_t> button_article_page;
  std::optional<int32_t> button_video_page;
  // Null when the block has no button. It is listed in Fields() too, so it can also arrive
  // ready-made, and a block encoded after ProcessContent offers both forms of the button.
  Ref<CallToAction> call_to_action;

  // Forms call_to_action from the six button fields when the block has a button type.
  void ProcessContent();

  static constexpr auto Fields() {
    return std::make_tuple(
        json::Field("uid", &PageContent::uid), json::Field("content_type", &PageContent::content_type),
        json::Field("title", &PageContent::title), json::Field("text", &PageContent::text),
        json::Field("image", &PageContent::image), json::Field("video_url", &PageContent::video_url),
        json::Field("interactive_video_id", &PageContent::interactive_video_id),
        json::Field("video_image", &PageContent::video_image), json::Field("recipe", &PageContent::recipe),
        json::Field("button_title", &PageContent::button_title),
        json::Field("button_type", &PageContent::button_type),
        json::Field("button_external", &PageContent::button_external),
        json::Field("button_recipe", &PageContent::button_recipe),
        json::Field("button_article_page", &PageContent::button_article_page),
        json::Field("button_video_page", &PageContent::button_video_page),
        json::Field("call_to_action", &PageContent::call_to_action));
  }
};

// An article page or a video page.
struct Page : Response {
  static constexpr std::string_view TYPE_ARTICLE = "article";
  static constexpr std::string_view TYPE_VIDEO = "video";

  int32_t uid = 0;
  RecordText type;
  RecordText title;
  RecordText description;
  RecordText video;
  RecordText video_url;
  RecordText interactive_video_id;
  Ref<ImageData> image;
  // Null until the answer or ProcessContent supplies a list; the same holds for tags.
  List<Ref<PageContent>> content;
  List<std::string> tags;
  // Unix seconds. The default of 0 converts to the start of 1970 in UTC, not to the empty
  // DateTime, so IsEmpty on the result does not reveal a missing time.
  double created = 0.0;
  DateTime createdDateTime;  // derived from created by SetDateTime; not part of the JSON
  bool skipLoadingData = false;

  // Reads created, so call it after decoding and again if created changes.
  void SetDateTime();
  // Gives the page empty lists where the answer had none and forms every block's button.
  void ProcessContent();

  static constexpr auto Fields() {
    // Page's own Fields() hides the inherited one, so the base entries have to be joined in
    // explicitly. Without them the members of Response would drop out of the page's JSON.
    return std::tuple_cat(
        Response::Fields(),
        std::make_tuple(json::Field("uid", &Page::uid), json::Field("type", &Page::type),
                        json::Field("title", &Page::title), json::Field("description", &Page::description),
                        json::Field("video", &Page::video), json::Field("video_url", &Page::video_url),
                        json::Field("interactive_video_id", &Page::interactive_video_id),
                        json::Field("image", &Page::image), json::Field("content", &Page::content),
                        json::Field("tags", &Page::tags), json::Field("created", &Page::created),
                        json::Field("skipLoadingData", &Page::skipLoadingData)));
  }
};

// An item that is either a recipe or a page.
struct MixedContent {
  int32_t uid = 0;
  int32_t content_type = 0;
  // Either pointer may be null, and nothing in the type prevents both from being set or both
  // missing, so test the pointer before using it.
  Ref<Recipe> recipe;
  Ref<Page> page;

  static constexpr auto Fields() {
    return std::make_tuple(json::Field("uid", &MixedContent::uid),
                           json::Field("content_type", &MixedContent::content_type),
                           json::Field("recipe", &MixedContent::recipe), json::Field("page", &MixedContent::page));
  }
};

}  // namespace ovf
