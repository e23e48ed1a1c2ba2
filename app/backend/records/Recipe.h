/*
 * Describes a recipe as a tree of records: a Recipe holds its parts, a part holds its ingredients,
 * and the baker and the broadcast hang off the recipe by reference. Every record lists its JSON
 * keys beside pointers to its members in a static Fields(), so that table, not the order of the
 * members, ties a key to a value. Recipe extends Response and joins the base table to its own.
 */
#pragma once

#include "app/backend/records/Category.h"
#include "app/backend/records/DateTime.h"
#include "app/backend/records/Media.h"
#include "app/backend/records/Response.h"

namespace ovf {

struct Ingredient {
  double amount = 0.0;
  RecordText unit;
  RecordText ingredient;

  static constexpr auto Fields() {
    return std::make_tuple(json::Field("amount", &Ingredient::amount), json::Field("unit", &Ingredient::unit),
                           json::Field("ingredient", &Ingredient::ingredient));
  }
};

// One part of a recipe (the dough, the filling) with its ingredients and preparation steps.
struct Part {
  int32_t uid = 0;
  RecordText name;
  RecordText preparation;
  List<Ref<Ingredient>> ingredients;

  static constexpr auto Fields() {
    return std::make_tuple(json::Field("uid", &Part::uid), json::Field("name", &Part::name),
                           json::Field("preparation", &Part::preparation),
                           json::Field("ingredients", &Part::ingredients));
  }
};

// A baker of the programme.
struct Candidate {
  int32_t uid = 0;
  int32_t candidate_id = 0;
  RecordText title;
  RecordText subtitle;
  RecordText about;  // travels under the key "abstract"
  Ref<ImageData> image;
  Ref<Mugshot> mugshot;
  bool active = false;
  // These two are lists, whereas image above is a single record. The record carries both sets
  // whatever the active flag says; nothing here picks between them.
  List<Ref<ImageData>> active_image;
  List<Ref<ImageData>> inactive_image;
  RecordText url;

  static constexpr auto Fields() {
    // Key and member name agree in every entry but "abstract", so a member that is renamed must
    // keep its old key string.
    return std::make_tuple(json::Field("uid", &Candidate::uid), json::Field("candidate_id", &Candidate::candidate_id),
                           json::Field("title", &Candidate::title), json::Field("subtitle", &Candidate::subtitle),
                           json::Field("abstract", &Candidate::about), json::Field("image", &Candidate::image),
                           json::Field("mugshot", &Candidate::mugshot), json::Field("active", &Candidate::active),
                           json::Field("active_image", &Candidate::active_image),
                           json::Field("inactive_image", &Candidate::inactive_image),
                           json::Field("url", &Candidate::url));
  }
};

// The broadcast in which a recipe appeared.
struct Episode {
  RecordText title;
  DateTime broadcast_date;
  RecordText url;

  static constexpr auto Fields() {
    return std::make_tuple(json::Field("title", &Episode::title),
                           json::Field("broadcast_date", &Episode::broadcast_date), json::Field("url", &Episode::url));
  }
};

// Lists and their entries can be null, which is why OfflineCopies tests both before use. After
// ShallowCopy(), setting is_favorite on the copy leaves the original alone, but adding to the
// copy's images changes both, since they share that list.
struct Recipe : Response {
  // Also names the recipe's offline copy: uid 12 is stored as 12.json, so two recipes with one uid
  // would overwrite each other there.
  int32_t uid = 0;
  RecordText name;
  RecordText description;
  RecordText short_description;
  int32_t difficulty = 0;
  RecordText url;
  List<Ref<ImageData>> images;
  bool instructional_video = false;
  RecordText video;
  RecordText video_url;
  RecordText interactive_video_id;
  List<Ref<Category>> categories;
  float rating = 0.0f;
  float user_rating = 0.0f;
  bool is_favorite = false;
  List<Ref<Part>> parts;
  Ref<Candidate> candidate;
  Ref<Episode> episode;
  List<std::string> tags;
  // This key and skipLoadingData are in camel case among keys written with underscores; the
  // spelling in Fields() has to stay exactly so.
  RecordText shoppingList;
  int32_t cooktime = 0;
  bool is_new = false;
  bool gluten_free = false;
  RecordText book_title;
  RecordText book_source;
  RecordText book_url;
  Ref<Suggestions> suggestions;
  // Set by the app: the record is already complete and need not be fetched again.
  bool skipLoadingData = false;

  // A new record with the same values; its lists and nested records are the same objects as this one's.
  Ref<Recipe> ShallowCopy() const;

  static constexpr auto Fields() {
    // The base table is called by its qualified name because this Fields() hides the inherited
    // one. The app's own skipLoadingData is listed with the API's keys, so it is part of the
    // recipe's JSON form and not just a flag in memory.
    return std::tuple_cat(
        Response::Fields(),
        std::make_tuple(
            json::Field("uid", &Recipe::uid), json::Field("name", &Recipe::name),
            json::Field("description", &Recipe::description),
            json::Field("short_description", &Recipe::short_description),
            json::Field("difficulty", &Recipe::difficulty), json::Field("url", &Recipe::url),
            json::Field("images", &Recipe::images), json::Field("instructional_video", &Recipe::instructional_video),
            json::Field("video", &Recipe::video), json::Field("video_url", &Recipe::video_url),
            json::Field("interactive_video_id", &Recipe::interactive_video_id),
            json::Field("categories", &Recipe::categories), json::Field("rating", &Recipe::rating),
            json::Field("user_rating", &Recipe::user_rating), json::Field("is_favorite", &Recipe::is_favorite),
            json::Field("parts", &Recipe::parts), json::Field("candidate", &Recipe::candidate),
            json::Field("episode", &Recipe::episode), json::Field("tags", &Recipe::tags),
            json::Field("shoppingList", &Recipe::shoppingList), json::Field("cooktime", &Recipe::cooktime),
            json::Field("is_new", &Recipe::is_new), json::Field("gluten_free", &Recipe::gluten_free),
            json::Field("book_title", &Recipe::book_title), json::Field("book_source", &Recipe::book_source),
            json::Field("book_url", &Recipe::book_url), json::Field("suggestions", &Recipe::suggestions),
            json::Field("skipLoadingData", &Recipe::skipLoadingData)));
  }
};

}  // namespace ovf
