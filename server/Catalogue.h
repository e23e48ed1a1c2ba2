#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "server/Json.h"

namespace ovf::server {

// The addresses that stand in for the catalogue's placeholders: ${MEDIA} (pictures behind the API),
// ${VIDEO} (the interactive video store) and ${BASE} (the bare base address).
struct CatalogueAddresses {
  std::string media;
  std::string video;
  std::string base;
};

// Replaces the placeholders in every text value of the document.
void ExpandPlaceholders(Json& json, const CatalogueAddresses& addresses);

// The uid a reference stands for: a bare number or an object that carries only a uid.
std::optional<int> ReferencedUid(const Json& value);

// Reads a whole file into text; nothing when it cannot be read or is larger than `maxBytes`.
std::optional<std::string> ReadFileText(const std::filesystem::path& file, std::uintmax_t maxBytes);

// The sample catalogue as read from the content folder at start: immutable afterwards, so any number
// of requests may read it at once. References between records (recipe uids, candidate uids,
// category uids) are kept as uids and expanded when answers are built.
struct Catalogue {
  std::map<int, Json> recipes;     // full records, candidate and categories expanded
  std::map<int, std::string> recipeSearchText;  // folded name, description, ingredients, tags
  Json categories = Json::MakeArray();
  std::map<int, Json> candidates;
  std::map<int, Json> pages;       // full records, "article" and "video" pages
  Json articleTags = Json::MakeArray();
  Json videoTags = Json::MakeArray();
  std::optional<Json> poll;        // with its end resolved against the start time
  Json home = Json::MakeObject();  // the skeleton of the home answer
  Json photoFrames = Json::MakeObject();
  double recipeLatest = 0;         // Unix seconds of the newest recipe
  std::vector<int> difficulties;   // distinct difficulty levels, ascending

  // Loads the folder. Unreadable or malformed files are skipped and described in `problems`; a
  // missing folder gives an empty catalogue.
  static Catalogue Load(const std::filesystem::path& folder, const CatalogueAddresses& addresses,
                        std::chrono::system_clock::time_point start, std::vector<std::string>* problems);

  // Gives the newest article and the newest video the creation time `when` (Unix seconds), so that a
  // client that starts now sees them appear as new.
  void PublishNewestPagesAt(double when);
};

}  // namespace ovf::server
