#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/Catalogue.h"
#include "server/Json.h"

namespace ovf::server {

// A recipe search as the app posts it (the RequestSearch record), in the form the matcher uses.
struct RecipeQuery {
  std::vector<std::vector<std::string>> keywords;  // per keyword its folded words; all must occur
  std::vector<int> categories;                     // any of them; 0 stands for "has a bake video"
  int difficulty = 0;                              // 0 = any level
  std::vector<int> recipes;                        // when given: exactly these, in this order
  int candidate = 0;                               // the baker's candidate_id; 0 = any
  bool instructionalVideo = false;
  int offset = 0;
  int limit = 0;                                   // 0 = the service's page size
};

constexpr int kSearchPageSize = 10;
constexpr int kSearchMaxPageSize = 50;

// Reads a RequestSearch body. Missing keys keep their empty value; a value of the wrong type or a
// negative offset makes the body malformed (nothing, with the reason).
std::optional<RecipeQuery> ParseRecipeQuery(const Json& body, std::string* error);

// The uids of every recipe the query matches, in answer order (catalogue order, or the order of
// `recipes` when given; ids the catalogue does not know are left out).
std::vector<int> MatchRecipes(const Catalogue& catalogue, const RecipeQuery& query);

// Which slice of the matches one answer holds. A query naming its recipes gets all of them from the
// offset on: the app keeps only the recipes a shopping-list answer returns, so a page limit there
// would make it forget the lists beyond the first page.
std::pair<std::size_t, std::size_t> PageOf(const RecipeQuery& query, std::size_t matches);

// Parses a whole decimal integer ("12", "-2"); nothing for anything else.
std::optional<int> ParseInt(std::string_view text);

}  // namespace ovf::server
