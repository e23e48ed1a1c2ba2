#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "server/Catalogue.h"
#include "server/Digest.h"
#include "server/Json.h"
#include "server/VoteStore.h"

namespace ovf::server {

// One answer of the content API before it goes on the wire.
struct ApiReply {
  int status = 200;
  Json body;
};

// The API's error record: {"error": code, "error_message": message}.
ApiReply ErrorReply(int status, std::string_view code, std::string_view message);

// The content API's answers, built from the catalogue and the stored votes and ratings. It knows
// nothing of HTTP; the server hands it the parameters and bodies of the requests. Safe for
// concurrent use (the catalogue is read-only, the store locks itself).
class ContentApi {
 public:
  ContentApi(const Catalogue& catalogue, VoteStore& store, Clock clock);

  ApiReply Home() const;
  ApiReply Recipe(std::string_view uid) const;
  ApiReply Page(std::string_view type, std::string_view uid) const;
  ApiReply Pages(std::string_view type, const std::vector<std::string>& tagUids) const;
  ApiReply SearchOptions() const;
  ApiReply Search(std::string_view body) const;
  ApiReply TopRated(std::string_view offset) const;
  ApiReply Vote(std::string_view body) const;
  ApiReply Rate(std::string_view uid, std::string_view rating) const;
  ApiReply PhotoFrames() const;

  // The average rating of a recipe: the catalogue's own rating counts as one rating, followed by
  // every rating given through the API.
  double AverageRating(int uid) const;

 private:
  Json ShortRecipe(int uid) const;  // every field but parts and suggestions
  Json FullRecipe(int uid) const;
  Json ListedPage(const Json& page) const;  // a page without its body blocks
  Json FullPage(const Json& page) const;
  Json CurrentPoll() const;
  void ExpandRecipeReference(Json& holder, std::string_view key) const;
  Json RecipeList(const Json& uids) const;
  Json SearchAnswer(const std::vector<int>& uids, std::size_t begin, std::size_t end) const;

  const Catalogue& catalogue_;
  VoteStore& store_;
  Clock clock_;
};

}  // namespace ovf::server
