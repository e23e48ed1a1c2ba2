/*
 * Turns a posted search body into the uids that answer it. ParseRecipeQuery checks the JSON and
 * folds the keywords, MatchRecipes runs the query over the catalogue, and PageOf cuts the slice
 * that one answer holds. PageOf needs only the number of matches, so it comes after MatchRecipes.
 * A query that names its recipes bypasses the filters in Matches and the page size. No state is
 * kept between calls.
 */
#include "server/Search.h"

#include <algorithm>
#include <charconv>

#include "server/TextFold.h"

namespace ovf::server {
namespace {

// Splits at blanks and commas. Separators in a row give no empty word: "appel, taart" becomes
// "appel" and "taart".
std::vector<std::string> Words(const std::string& folded) {
  std::vector<std::string> words;
  std::string word;
  for (char c : folded) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ',') {
      if (!word.empty()) words.push_back(std::move(word));
      // A moved-from string has an unspecified value, so it is cleared before the next word is
      // collected.
      word.clear();
    } else {
      word.push_back(c);
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

bool ReadIntList(const Json& value, std::vector<int>& out) {
  // Null counts as not given: the list stays as it was and the read succeeds.
  if (value.IsNull()) return true;
  if (!value.IsArray()) return false;
  for (const Json& item : value.Items()) {
    if (!item.IsInt()) return false;
    out.push_back(static_cast<int>(item.AsInt()));
  }
  return true;
}

bool ReadInt(const Json& value, int& out) {
  if (value.IsNull()) return true;
  if (!value.IsInt()) return false;
  auto number = value.AsInt();
  // Checked before narrowing, so that 2147483648 is refused instead of wrapping to a negative
  // number.
  if (number < INT32_MIN || number > INT32_MAX) return false;
  out = static_cast<int>(number);
  return true;
}

bool HasCategory(const Json& recipe, int uid) {
  if (const Json* categories = recipe.Find("categories")) {
    for (const Json& category : categories->Items()) {
      // An entry may be an object with a "uid" or the bare uid itself.
      const Json* categoryUid = category.IsObject() ? category.Find("uid") : &category;
      if (categoryUid && categoryUid->AsInt(-1) == uid) return true;
    }
  }
  return false;
}

bool HasBakeVideo(const Json& recipe) {
  const Json* flag = recipe.Find("instructional_video");
  return flag && flag->AsBool();
}

// Every filter that is set must hold; within the categories one hit is enough. With categories
// {-2, 0} only 0 filters, so a bake video is required; with {-2} alone categoryFilter stays false
// and every recipe passes this step.
bool Matches(const Catalogue& catalogue, int uid, const Json& recipe, const RecipeQuery& query) {
  if (query.difficulty != 0) {
    const Json* difficulty = recipe.Find("difficulty");
    if (!difficulty || difficulty->AsInt() != query.difficulty) return false;
  }
  if (query.instructionalVideo && !HasBakeVideo(recipe)) return false;
  if (query.candidate != 0) {
    const Json* candidate = recipe.Find("candidate");
    const Json* id = candidate ? candidate->Find("candidate_id") : nullptr;
    if (!id || id->AsInt() != query.candidate) return false;
  }
  bool anyCategory = false;
  bool categoryFilter = false;
  for (int category : query.categories) {
    if (category == -2) continue;  // the top-rated pseudo-category orders, it does not filter
    categoryFilter = true;
    if (category == 0 ? HasBakeVideo(recipe) : HasCategory(recipe, category)) anyCategory = true;
  }
  if (categoryFilter && !anyCategory) return false;
  if (!query.keywords.empty()) {
    auto text = catalogue.recipeSearchText.find(uid);
    if (text == catalogue.recipeSearchText.end()) return false;
    for (const auto& words : query.keywords) {
      for (const auto& word : words) {
        // A plain substring test: "taart" also matches inside "appeltaart". Words of one keyword
        // may occur apart and in any order.
        if (text->second.find(word) == std::string::npos) return false;
      }
    }
  }
  return true;
}

}  // namespace

std::optional<int> ParseInt(std::string_view text) {
  int value = 0;
  if (text.empty()) return std::nullopt;
  auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character that does not fit, so "12a" parses as 12 with the end
  // pointer short of the text's end; that is refused, as is a number too large for int.
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<RecipeQuery> ParseRecipeQuery(const Json& body, std::string* error) {
  auto fail = [&](const char* message) -> std::optional<RecipeQuery> {
    if (error) *error = message;
    return std::nullopt;
  };
  if (!body.IsObject()) return fail("the search body must be a JSON object");
  RecipeQuery query;
  if (const Json* keywords = body.Find("keywords"); keywords && !keywords->IsNull()) {
    if (!keywords->IsArray()) return fail("keywords must be a list of texts");
    for (const Json& keyword : keywords->Items()) {
      if (!keyword.IsString()) return fail("keywords must be a list of texts");
      auto words = Words(FoldForSearch(keyword.AsString()));
      // A keyword of blanks only is dropped. Kept as an empty list, it would make Matches demand a
      // search text even though there is no word to find.
      if (!words.empty()) query.keywords.push_back(std::move(words));
    }
  }
  // Has to outlive the lambda's calls, because field returns a reference to it for a missing key.
  const Json null;
  auto field = [&](const char* name) -> const Json& {
    const Json* value = body.Find(name);
    return value ? *value : null;
  };
  if (!ReadIntList(field("categories"), query.categories)) return fail("categories must be a list of numbers");
  if (!ReadIntList(field("recipes"), query.recipes)) return fail("recipes must be a list of numbers");
  if (!ReadInt(field("difficulty"), query.difficulty)) return fail("difficulty must be a number");
  if (!ReadInt(field("candidate"), query.candidate)) return fail("candidate must be a number");
  if (!ReadInt(field("offset"), query.offset) || query.offset < 0) return fail("offset must be a number from 0");
  if (!ReadInt(field("limit"), query.limit) || query.limit < 0) return fail("limit must be a number from 0");
  if (const Json& video = field("instructional_video"); !video.IsNull()) {
    if (!video.IsBool()) return fail("instructional_video must be true or false");
    query.instructionalVideo = video.AsBool();
  }
  return query;
}

std::vector<int> MatchRecipes(const Catalogue& catalogue, const RecipeQuery& query) {
  std::vector<int> found;
  // Named recipes skip Matches altogether. A uid named twice is answered twice.
  if (!query.recipes.empty()) {
    for (int uid : query.recipes) {
      auto recipe = catalogue.recipes.find(uid);
      if (recipe != catalogue.recipes.end()) found.push_back(uid);
    }
    return found;
  }
  for (const auto& [uid, recipe] : catalogue.recipes) {
    if (Matches(catalogue, uid, recipe, query)) found.push_back(uid);
  }
  return found;
}

std::pair<std::size_t, std::size_t> PageOf(const RecipeQuery& query, std::size_t matches) {
  // The offset must not be negative here, since the cast would make it huge; ParseRecipeQuery sees
  // to that. An offset past the end gives an empty slice.
  std::size_t begin = std::min(matches, static_cast<std::size_t>(query.offset));
  if (!query.recipes.empty()) return {begin, matches};
  // With 25 matches, offset 20 and limit 0 the slice is 20 to 25; a limit of 80 is cut to 50.
  int size = query.limit > 0 ? std::min(query.limit, kSearchMaxPageSize) : kSearchPageSize;
  return {begin, std::min(matches, begin + static_cast<std::size_t>(size))};
}

}  // namespace ovf::server
