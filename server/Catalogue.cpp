/*
 * Reads a folder of JSON files into one catalogue held in memory. Each file goes through LoadJson,
 * which limits its size, parses it and puts real addresses in place of the placeholders. Load
 * reads categories and candidates before the recipes, because recipes refer to them by uid and get
 * the full records copied in. Times in the files are relative and are resolved against the start
 * time. Problems are collected as texts, and loading goes on with the next file.
 */
#include "server/Catalogue.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "server/TextFold.h"

namespace ovf::server {
namespace {

// 16 * 1048576 = 16777216 bytes; a larger file is reported as not readable.
constexpr std::uintmax_t kMaxCatalogueFile = 16u << 20;

// The search resumes behind the inserted text, so a replacement that contains the searched text is
// not expanded again and the loop ends. The searched text must not be empty.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

// A missing file gives nothing and reports nothing, since the files are optional. A file that
// exists but cannot be read or parsed is added to the problems.
std::optional<Json> LoadJson(const std::filesystem::path& file, const CatalogueAddresses& addresses,
                             std::vector<std::string>* problems) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return std::nullopt;
  auto text = ReadFileText(file, kMaxCatalogueFile);
  std::optional<Json> json = text ? Json::Parse(*text) : std::nullopt;
  if (!json) {
    if (problems) problems->push_back(file.string() + ": not readable as JSON");
    return std::nullopt;
  }
  ExpandPlaceholders(*json, addresses);
  return json;
}

std::vector<std::filesystem::path> JsonFilesIn(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  // The error_code forms do not throw, so a missing folder simply gives an empty list.
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->path().extension() == ".json") files.push_back(it->path());
  }
  // Directory order is unspecified. Sorting fixes which record wins when two files carry the same
  // uid: the later path replaces the earlier one.
  std::sort(files.begin(), files.end());
  return files;
}

std::string RecipeSearchText(const Json& recipe) {
  std::string text;
  // Skips absent and non-text values. The newline keeps the last word of one field from running
  // into the first word of the next.
  auto add = [&](const Json* value) {
    if (value && value->IsString()) {
      text += value->AsString();
      text += '\n';
    }
  };
  add(recipe.Find("name"));
  add(recipe.Find("description"));
  if (const Json* parts = recipe.Find("parts")) {
    for (const Json& part : parts->Items()) {
      if (const Json* ingredients = part.Find("ingredients")) {
        for (const Json& ingredient : ingredients->Items()) add(ingredient.Find("ingredient"));
      }
    }
  }
  if (const Json* tags = recipe.Find("tags")) {
    for (const Json& tag : tags->Items()) add(&tag);
  }
  return FoldForSearch(text);
}

}  // namespace

std::optional<int> ReferencedUid(const Json& value) {
  if (value.IsInt()) return static_cast<int>(value.AsInt());
  // An object with more members is a full record and not a reference. Both 7 and {"uid": 7} give
  // 7, while {"uid": 7, "name": "x"} gives nothing.
  if (value.IsObject() && value.Members().size() == 1) {
    if (const Json* uid = value.Find("uid"); uid && uid->IsInt()) return static_cast<int>(uid->AsInt());
  }
  return std::nullopt;
}

std::optional<std::string> ReadFileText(const std::filesystem::path& file, std::uintmax_t maxBytes) {
  std::error_code ec;
  auto size = std::filesystem::file_size(file, ec);
  if (ec || size > maxBytes) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text(static_cast<std::size_t>(size), '\0');
  in.read(text.data(), static_cast<std::streamsize>(size));
  // A file that became shorter after its size was taken is refused, so no text padded with zero
  // bytes is returned.
  if (static_cast<std::uintmax_t>(in.gcount()) != size) return std::nullopt;
  return text;
}

void ExpandPlaceholders(Json& json, const CatalogueAddresses& addresses) {
  if (json.IsString()) {
    // Most useful for texts without a placeholder, which are left alone without being copied.
    if (json.AsString().find("${") == std::string::npos) return;
    std::string text = json.AsString();
    // ${BASE} is replaced last, so a media or video address that itself contains ${BASE} is
    // resolved as well.
    ReplaceAll(text, "${MEDIA}", addresses.media);
    ReplaceAll(text, "${VIDEO}", addresses.video);
    ReplaceAll(text, "${BASE}", addresses.base);
    json = Json(std::move(text));
  } else if (json.IsArray()) {
    for (Json& item : json.Items()) ExpandPlaceholders(item, addresses);
  } else if (json.IsObject()) {
    for (auto& member : json.Members()) ExpandPlaceholders(member.second, addresses);
  }
}

Catalogue Catalogue::Load(const std::filesystem::path& folder, const CatalogueAddresses& addresses,
                          std::chrono::system_clock::time_point start, std::vector<std::string>* problems) {
  Catalogue catalogue;
  auto problem = [&](std::string text) {
    if (problems) problems->push_back(std::move(text));
  };
  const double startSeconds = std::chrono::duration<double>(start.time_since_epoch()).count();

  if (auto categories = LoadJson(folder / "categories.json", addresses, problems); categories && categories->IsArray()) {
    catalogue.categories = std::move(*categories);
  }
  // An index by uid for the recipes below; the list itself keeps the order of its file.
  std::map<int, Json> categoryByUid;
  for (const Json& category : catalogue.categories.Items()) {
    if (const Json* uid = category.Find("uid")) categoryByUid[static_cast<int>(uid->AsInt())] = category;
  }

  if (auto candidates = LoadJson(folder / "candidates.json", addresses, problems)) {
    for (const Json& candidate : candidates->Items()) {
      const Json* uid = candidate.Find("uid");
      if (uid && uid->IsInt()) catalogue.candidates[static_cast<int>(uid->AsInt())] = candidate;
    }
  }

  std::set<int> difficulties;
  for (const auto& file : JsonFilesIn(folder / "recipes")) {
    auto recipe = LoadJson(file, addresses, problems);
    if (!recipe || !recipe->IsObject()) {
      if (recipe) problem(file.string() + ": a recipe must be an object");
      continue;
    }
    const Json* uid = recipe->Find("uid");
    if (!uid || !uid->IsInt()) {
      problem(file.string() + ": a recipe needs a numeric uid");
      continue;
    }
    // A known candidate replaces the reference by its full record. With an unknown one the recipe
    // is still kept, with the bare reference in it and a problem noted.
    if (Json* candidate = recipe->Find("candidate")) {
      if (auto candidateUid = ReferencedUid(*candidate)) {
        auto found = catalogue.candidates.find(*candidateUid);
        if (found != catalogue.candidates.end()) *candidate = found->second;
        else problem(file.string() + ": unknown candidate " + std::to_string(*candidateUid));
      }
    }
    if (Json* categories = recipe->Find("categories")) {
      for (Json& category : categories->Items()) {
        if (auto categoryUid = ReferencedUid(category)) {
          auto found = categoryByUid.find(*categoryUid);
          // An unknown category stays as its reference, and no problem is noted.
          if (found != categoryByUid.end()) category = found->second;
        }
      }
    }
    // A missing difficulty or one of 0 or less does not count as a level. The set removes
    // duplicates and sorts the rest.
    if (const Json* difficulty = recipe->Find("difficulty"); difficulty && difficulty->AsInt() > 0) {
      difficulties.insert(static_cast<int>(difficulty->AsInt()));
    }
    // uid points into the recipe, so the key is copied out and the search text is built before the
    // record is moved away.
    int key = static_cast<int>(uid->AsInt());
    catalogue.recipeSearchText[key] = RecipeSearchText(*recipe);
    catalogue.recipes[key] = std::move(*recipe);
  }
  catalogue.difficulties.assign(difficulties.begin(), difficulties.end());

  for (const auto& file : JsonFilesIn(folder / "pages")) {
    auto page = LoadJson(file, addresses, problems);
    const Json* uid = page ? page->Find("uid") : nullptr;
    if (!uid || !uid->IsInt()) {
      if (page) problem(file.string() + ": a page needs a numeric uid");
      continue;
    }
    int key = static_cast<int>(uid->AsInt());
    catalogue.pages[key] = std::move(*page);
  }

  if (auto tags = LoadJson(folder / "tags.json", addresses, problems)) {
    if (const Json* article = tags->Find("article_tags"); article && article->IsArray()) catalogue.articleTags = *article;
    if (const Json* video = tags->Find("video_tags"); video && video->IsArray()) catalogue.videoTags = *video;
  }

  if (auto poll = LoadJson(folder / "poll.json", addresses, problems); poll && poll->IsObject()) {
    // The poll runs for a while from the moment the service starts, so the sample never expires.
    if (const Json* hours = poll->Find("end_in_hours")) {
      // With end_in_hours at 48 the end lies 48 * 3600 = 172800 seconds after the start. The
      // relative field is then removed, so the poll holds just the absolute one.
      double end = startSeconds + hours->AsDouble() * 3600.0;
      poll->Erase("end_in_hours");
      poll->Set("end", end);
    }
    catalogue.poll = std::move(*poll);
  }

  if (auto home = LoadJson(folder / "home.json", addresses, problems); home && home->IsObject()) {
    catalogue.home = std::move(*home);
  }
  if (const Json* before = catalogue.home.Find("recipe_latest")) {
    // The file gives an age in seconds: 3600 means one hour before the start. It is read before
    // Erase, which removes the member that the pointer refers to.
    catalogue.recipeLatest = startSeconds - before->AsDouble();
    catalogue.home.Erase("recipe_latest");
  } else {
    catalogue.recipeLatest = startSeconds;
  }

  if (auto frames = LoadJson(folder / "photo-frames.json", addresses, problems); frames && frames->IsObject()) {
    catalogue.photoFrames = std::move(*frames);
  } else {
    // Without a usable file the answer still has its "photo_frames" key, with an empty list.
    catalogue.photoFrames.Set("photo_frames", Json::MakeArray());
  }
  return catalogue;
}

// Changes pages without a lock, so call it before requests start reading the catalogue.
void Catalogue::PublishNewestPagesAt(double when) {
  for (const char* type : {"article", "video"}) {
    Json* newest = nullptr;
    double newestCreated = 0;
    for (auto& [uid, page] : pages) {
      const Json* kind = page.Find("type");
      const Json* created = page.Find("created");
      if (kind == nullptr || kind->AsString() != type) continue;
      const double seconds = created ? created->AsDouble() : 0.0;
      // The first page of the type is taken even when its time is 0 or missing. On equal times the
      // lower uid stays, as the map runs in ascending order.
      if (newest == nullptr || seconds > newestCreated) {
        newest = &page;
        newestCreated = seconds;
      }
    }
    if (newest != nullptr) newest->Set("created", when);
  }
}

}  // namespace ovf::server
