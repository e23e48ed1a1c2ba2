/*
 * Loads a content catalogue from its folder and returns a list of readable problems, each naming
 * the place and the rule broken. A run first reads the media lists, reference lists, timelines and
 * record folders, then indexes recipes and pages by uid, and only then checks the records, since
 * they may refer to one another in any direction. Parsed documents stay alive through the run
 * because the JSON handles point into them. The checks also note the features they meet in a
 * shared set, which the last step compares with the features the catalogue has to show.
 */
#include "catalogue_check.h"

#include "json_util.h"
#include "media_lists.h"
#include "timeline_check.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>

namespace ovf::tools {

namespace fs = std::filesystem;

namespace {

// The category ids the app has icons for (besides "bakvideos" and "hoogstgewaardeerd", which the app
// adds itself).
const std::set<std::string> kIconCategoryIds = {"bakhacks", "bakgemak", "vrijvan", "glutenvrij", "brood", "cake",
                                                "halloween", "hartig", "kerst", "koekjes", "oudennieuw", "pasen",
                                                "sinterklaas", "taart", "valentijn", "verjaardag"};
// CheckCallToAction has one target rule for each of these types, and CheckCoverage repeats the
// list. A type added here alone would be accepted without any check of its target.
const std::set<std::string> kButtonTypes = {"recipe", "article_page", "video_page", "external"};

// A file that cannot be opened gives an empty string, not an error, which is why Load reports
// missing and empty files with the same words.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Drops blanks and lowers ASCII letters only, so "Vrij van" becomes "vrijvan". Other bytes, such
// as punctuation or accented letters in UTF-8, pass through unchanged and then have to match an
// icon id as they are.
std::string TitleAsId(const std::string& title) {
  std::string id;
  for (char c : title)
    if (c != ' ') id.push_back(char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
  return id;
}

// Compares characters directly, so it depends on no locale and takes negative char values, which
// std::isdigit may not be given without a cast.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// "2026-09-05T18:30:00Z", with optional fractions of a second and "Z" or an offset such as "+02:00".
bool IsIsoDateTime(const std::string& s) {
  // Here "d" stands for any digit and every other character for itself. Only the shape is tested,
  // not the ranges: month 13 or hour 25 would pass.
  const std::string form = "dddd-dd-ddTdd:dd:dd";
  // The form is 19 characters long, so at least 20 are required. That keeps s[i] below within the
  // text and leaves room for the zone.
  if (s.size() < form.size() + 1) return false;
  for (std::size_t i = 0; i < form.size(); ++i)
    if (form[i] == 'd' ? !IsDigit(s[i]) : s[i] != form[i]) return false;
  std::size_t i = form.size();
  if (s[i] == '.') {
    ++i;
    // Remembers where the fraction starts, so that a point with no digit after it, as in
    // "18:30:00.Z", is refused.
    const std::size_t digits = i;
    while (i < s.size() && IsDigit(s[i])) ++i;
    if (i == digits) return false;
  }
  // When nothing follows the seconds' fraction, i equals the size; substr then gives an empty
  // zone, which matches neither form below.
  const std::string zone = s.substr(i);
  return zone == "Z" || (zone.size() == 6 && (zone[0] == '+' || zone[0] == '-') && IsDigit(zone[1]) &&
                         IsDigit(zone[2]) && zone[3] == ':' && IsDigit(zone[4]) && IsDigit(zone[5]));
}

// Whether the text holds a blank, a number (or a range such as 20-25 when `range` is set), a blank
// and the unit word: the form in which the recipe details see a duration.
bool HasDuration(const std::string& text, const std::string& unit, bool range) {
  // Each occurrence of the blank and unit is tried until one fits. In "bak 20-25 minuten" the
  // blank is at 9, the walk back stops at 4 and the number is "20-25". The text after the unit is
  // not looked at, so "uur" is also found at the start of a longer word.
  for (std::size_t at = text.find(" " + unit); at != std::string::npos; at = text.find(" " + unit, at + 1)) {
    std::size_t start = at;
    while (start > 0 && (IsDigit(text[start - 1]) || text[start - 1] == '-')) --start;
    const std::string number = text.substr(start, at - start);
    // A range has exactly one dash with something on both sides: "20-25" fits, while "-25", "20-"
    // and "1-2-3" do not. A plain number has no dash at all, so no text counts as both.
    const std::size_t dash = number.find('-');
    const bool isRange = dash != std::string::npos && dash > 0 && dash + 1 < number.size() &&
                         number.find('-', dash + 1) == std::string::npos;
    const bool isNumber = !number.empty() && dash == std::string::npos;
    // The blank before the number is required, so "20 minuten" at the very start of a text, or
    // right after a bracket, does not count.
    if (start > 0 && text[start - 1] == ' ' && (range ? isRange : isNumber)) return true;
  }
  return false;
}

// Tests the prefix only; rfind with position 0 means "starts with". The "${BASE}/" placeholder is
// accepted as a web address too.
bool IsWebAddress(const std::string& s) {
  return s.rfind("https://", 0) == 0 || s.rfind("http://", 0) == 0 || s.rfind("${BASE}/", 0) == 0;
}

// One parsed file, kept alive for as long as its elements are used.
struct Document {
  std::string where;
  // The element below points into memory this parser owns, and another parse with the same parser
  // would invalidate it. So each file gets a parser of its own.
  simdjson::dom::parser parser;
  json::element root;
};

// Meant for one Run per object: the indexes, problems and seen features only grow and are not
// reset. Checks report through Problem and mostly carry on, so one run shows as many faults as it
// can.
class Checker {
 public:
  explicit Checker(std::string dir) : dir_(std::move(dir)) {}

  // The order of the steps matters. The reference lists come first, both index passes finish
  // before the first record is checked, and coverage comes last because it reads what all the
  // checks noted.
  std::vector<std::string> Run() {
    LoadMediaLists();
    LoadCategories();
    LoadCandidates();
    LoadTags();
    LoadVideos();
    LoadRecordFolder("recipes", recipeDocs_);
    LoadRecordFolder("pages", pageDocs_);
    // All recipes and pages are indexed before any is checked, so a recipe can suggest one with a
    // higher uid and a page can link to one that comes later.
    for (auto& [uid, doc] : recipeDocs_) IndexRecipe(uid, *doc);
    for (auto& [uid, doc] : pageDocs_) IndexPage(uid, *doc);
    for (auto& [uid, doc] : recipeDocs_) CheckRecipe(*doc);
    for (auto& [uid, doc] : pageDocs_) CheckPage(*doc);
    CheckVideos();
    CheckHome();
    CheckPoll();
    CheckPhotoFrames();
    // Has to follow CheckHome, CheckPoll and CheckPhotoFrames, because those load their files
    // themselves and only then add them to all_. The media lists and timelines are not read
    // through Load, so this walk does not cover them.
    for (auto& doc : all_) CheckAddresses(doc->root, doc->where, "");
    CheckCoverage();
    return problems_;
  }

 private:
  void Problem(const std::string& where, const std::string& what) { problems_.push_back(where + ": " + what); }

  // Gives a pointer that all_ owns, valid as long as the checker, or null after reporting the
  // reason. Callers need no message of their own for null. A document that does not parse is not
  // kept, so the address walk does not meet it.
  Document* Load(const fs::path& path) {
    auto doc = std::make_unique<Document>();
    doc->where = fs::relative(path, dir_).string();
    const std::string text = ReadText(path);
    if (text.empty()) {
      Problem(doc->where, "missing or empty");
      return nullptr;
    }
    // The text is a local that ends with this call; that is fine because the parsed strings live
    // in the parser's own buffers, not in the text.
    if (auto err = doc->parser.parse(text).get(doc->root)) {
      Problem(doc->where, simdjson::error_message(err));
      return nullptr;
    }
    all_.push_back(std::move(doc));
    return all_.back().get();
  }

  // Sets `where` as soon as the file is parsed, but `out` can be used only when this returns true.
  // Every failure has been reported by then, so callers simply return.
  bool LoadObject(const std::string& file, json::object& out, std::string& where) {
    Document* doc = Load(fs::path(dir_) / file);
    if (!doc) return false;
    where = doc->where;
    if (doc->root.get(out) != simdjson::SUCCESS) {
      Problem(where, "must be a JSON object");
      return false;
    }
    return true;
  }

  // Pictures are read before clips because each clip is checked against the picture list. The clip
  // durations are kept for CheckVideos, which compares them with the length of the nodes that play
  // them.
  void LoadMediaLists() {
    for (const auto& p : ReadPictureList(dir_ + "/pictures.json", problems_)) pictures_.insert(p.file);
    for (const auto& c : ReadClipList(dir_ + "/clips.json", problems_)) {
      clips_[c.file] = c.duration;
      if (!pictures_.count(c.picture)) Problem("clips.json", c.file + " is made from the unlisted picture " + c.picture);
    }
  }

  void LoadCategories() {
    Document* doc = Load(fs::path(dir_) / "categories.json");
    json::array list;
    if (!doc || doc->root.get(list) != simdjson::SUCCESS) {
      if (doc) Problem(doc->where, "must be an array of categories");
      return;
    }
    for (json::element e : list) {
      json::object o;
      std::int64_t uid = 0;
      std::string title;
      if (e.get(o) != simdjson::SUCCESS || !json::Int(o, "uid", uid) || !json::Str(o, "title", title)) {
        Problem(doc->where, "every category needs uid and title");
        continue;
      }
      if (!kIconCategoryIds.count(TitleAsId(title)))
        Problem(doc->where, "category \"" + title + "\" has no icon in the app");
      // A category without an icon is still registered, so the recipes and home rows that use it
      // are not reported as well. For a repeated uid the later title wins.
      categories_[uid] = title;
    }
  }

  void LoadCandidates() {
    Document* doc = Load(fs::path(dir_) / "candidates.json");
    json::array list;
    if (!doc || doc->root.get(list) != simdjson::SUCCESS) {
      if (doc) Problem(doc->where, "must be an array of candidates");
      return;
    }
    for (json::element e : list) {
      json::object o, image, mugshot;
      // A candidate has two separate numbers: recipes and the home page refer to the uid, lints to
      // the candidate_id. They go into separate sets so that one cannot pass for the other.
      std::int64_t uid = 0, number = 0;
      std::string title, url;
      if (e.get(o) != simdjson::SUCCESS || !json::Int(o, "uid", uid) || !json::Int(o, "candidate_id", number) ||
          !json::Str(o, "title", title) || !json::Obj(o, "image", image) || !json::Obj(o, "mugshot", mugshot) ||
          !json::Str(mugshot, "url", url) || url.empty()) {
        Problem(doc->where, "every candidate needs uid, candidate_id, title, image and a mugshot with its url");
        continue;
      }
      if (json::Has(o, "about")) Problem(doc->where, title + ": the introduction's key is \"abstract\"");
      candidates_.insert(uid);
      candidateIds_.insert(number);
    }
  }

  void LoadTags() {
    json::object o;
    std::string where;
    if (!LoadObject("tags.json", o, where)) return;
    // Pairs each key with the set it fills, so both lists go through the same checks. Only titles
    // are kept, because pages name their tags by title; the uid must be there but is not stored.
    for (auto [key, into] : {std::pair{"article_tags", &articleTags_}, std::pair{"video_tags", &videoTags_}}) {
      json::array list;
      if (!json::Arr(o, key, list)) {
        Problem(where, std::string("needs ") + key);
        continue;
      }
      for (json::element e : list) {
        json::object t;
        std::int64_t uid = 0;
        std::string title;
        if (e.get(t) != simdjson::SUCCESS || !json::Int(t, "uid", uid) || !json::Str(t, "title", title))
          Problem(where, std::string(key) + ": every tag needs uid and title");
        else
          into->insert(title);
      }
    }
  }

  // The folder's name becomes the id that recipes, pages and links use. A timeline that
  // ReadTimeline refuses is not registered, so whatever names it is reported as naming a missing
  // video too.
  void LoadVideos() {
    const fs::path root = fs::path(dir_) / "interactivevideo";
    // With an error code the iterator's constructor does not throw for a missing folder but gives
    // an empty walk. CheckVideos then reports that there are no videos.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(root, ec)) {
      if (!entry.is_directory()) continue;
      const std::string id = entry.path().filename().string();
      const std::string where = "interactivevideo/" + id + "/data.json";
      Timeline t;
      if (ReadTimeline(ReadText(entry.path() / "data.json"), where, t, problems_)) videos_[id] = std::move(t);
    }
  }

  template <class Map>
  void LoadRecordFolder(const std::string& folder, Map& into) {
    // A missing folder reads as an empty one here as well; the minimum counts in CheckCoverage
    // then report it.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(fs::path(dir_) / folder, ec)) {
      if (entry.path().extension() != ".json") continue;
      Document* doc = Load(entry.path());
      if (!doc) continue;
      json::object o;
      std::int64_t uid = 0;
      if (doc->root.get(o) != simdjson::SUCCESS || !json::Int(o, "uid", uid)) {
        Problem(doc->where, "must be a record with a uid");
        continue;
      }
      // A record with uid 12 belongs in "12.json". A wrong name is reported but the record is
      // still used, so references to it stay valid. Two files can share a uid only if at least one
      // is misnamed, so a record replaced in the map below always comes with a report.
      if (entry.path().stem().string() != std::to_string(uid)) Problem(doc->where, "is not named after its uid");
      into[uid] = doc;
    }
  }

  void IndexRecipe(std::int64_t uid, Document& doc) {
    json::object o;
    if (doc.root.get(o) != simdjson::SUCCESS) return;
    bool instructional = false;
    json::Bool(o, "instructional_video", instructional);
    // The key alone says that the recipe exists; the value says whether it has an instructional
    // video. RecipeExists uses the first and CheckHome the second.
    recipes_[uid] = instructional;
    json::array cats;
    if (json::Arr(o, "categories", cats))
      for (json::element e : cats) {
        json::object c;
        std::int64_t cuid = 0;
        // Malformed entries are skipped without a report here. If none is left, CheckRecipe finds
        // the set empty and says that the recipe belongs to no category.
        if (e.get(c) == simdjson::SUCCESS && json::Int(c, "uid", cuid)) recipeCategories_[uid].insert(cuid);
      }
  }

  void IndexPage(std::int64_t uid, Document& doc) {
    json::object o;
    if (doc.root.get(o) != simdjson::SUCCESS) return;
    std::string type;
    json::Str(o, "type", type);
    // The type is stored as found, even an unknown one, which CheckPage reports. PageIs compares
    // it exactly, so such a page cannot serve as the target of an article or video link.
    pages_[uid] = type;
  }

  bool RecipeExists(std::int64_t uid) const { return recipes_.count(uid) > 0; }
  bool PageIs(std::int64_t uid, const std::string& type) const {
    // Uses find, since operator[] would add an empty page for an unknown uid and make it look
    // known afterwards.
    auto it = pages_.find(uid);
    return it != pages_.end() && it->second == type;
  }

  void CheckRecipe(Document& doc) {
    json::object o;
    if (doc.root.get(o) != simdjson::SUCCESS) return;
    const std::string& w = doc.where;
    std::string name, videoId, videoUrl, interactive;
    std::int64_t difficulty = 0, cooktime = 0;
    bool flag = false;
    if (!json::Str(o, "name", name) || name.empty()) Problem(w, "needs a name");
    // Only a value in range is noted as seen, because CheckCoverage wants each difficulty from 1
    // to 4 to occur at least once.
    if (!json::Int(o, "difficulty", difficulty) || difficulty < 1 || difficulty > 4)
      Problem(w, "difficulty must be 1 to 4");
    else
      seen_.insert("difficulty " + std::to_string(difficulty));
    if (!json::Int(o, "cooktime", cooktime) || cooktime < 0) Problem(w, "needs a cooktime in minutes");
    json::array images;
    if (!json::Arr(o, "images", images) || images.size() == 0) Problem(w, "needs at least one image");
    // A flag counts as shown only when it is true; one that is present but false leaves the
    // feature unseen.
    for (const char* key : {"instructional_video", "is_new", "gluten_free"})
      if (json::Bool(o, key, flag) && flag) seen_.insert(key);
    if (json::Str(o, "video", videoId) && !videoId.empty()) {
      seen_.insert("video");
      CheckBroadcastVideo(videoId, w);
    }
    if (json::Str(o, "video_url", videoUrl) && !videoUrl.empty()) seen_.insert("video_url");
    if (json::Str(o, "interactive_video_id", interactive) && !interactive.empty()) {
      seen_.insert("interactive_video_id");
      if (!videos_.count(interactive)) Problem(w, "names the missing interactive video " + interactive);
    }
    std::int64_t uid = 0;
    json::Int(o, "uid", uid);
    // A recipe without readable categories has no entry yet, so operator[] adds an empty set,
    // which the next line reports. References into a std::map stay valid when other entries are
    // added.
    const auto& cats = recipeCategories_[uid];
    if (cats.empty()) Problem(w, "belongs to no category");
    for (std::int64_t c : cats)
      if (!categories_.count(c)) Problem(w, "names the unknown category " + std::to_string(c));

    json::object candidate, episode, suggestions;
    // The candidate is optional, but when given its uid must be in candidates.json. The same holds
    // for the episode and the suggestions below: absence is accepted, a bad value is not.
    if (json::Obj(o, "candidate", candidate)) {
      std::int64_t cuid = 0;
      if (!json::Int(candidate, "uid", cuid) || !candidates_.count(cuid)) Problem(w, "names an unknown candidate");
      seen_.insert("candidate");
    }
    std::string bookTitle;
    if (json::Str(o, "book_title", bookTitle) && !bookTitle.empty()) seen_.insert("book");
    if (json::Obj(o, "episode", episode)) {
      std::string date;
      if (!json::Str(episode, "broadcast_date", date) || !IsIsoDateTime(date))
        Problem(w, "the episode's broadcast_date must be an ISO 8601 date and time");
    }
    if (json::Obj(o, "suggestions", suggestions)) {
      json::array list;
      if (json::Arr(suggestions, "recipes", list))
        for (json::element e : list) {
          json::object s;
          std::int64_t suid = 0;
          if (e.get(s) != simdjson::SUCCESS || !json::Int(s, "uid", suid) || !RecipeExists(suid))
            Problem(w, "suggests an unknown recipe");
        }
    }
    json::array parts;
    // Nothing after this point can be checked without parts, so it ends the method. Everything
    // that does not depend on them has been checked above.
    if (!json::Arr(o, "parts", parts) || parts.size() == 0) {
      Problem(w, "needs parts");
      return;
    }
    for (json::element e : parts) {
      json::object p;
      json::array ingredients;
      std::string prep, pname;
      std::int64_t puid = 0;
      if (e.get(p) != simdjson::SUCCESS || !json::Int(p, "uid", puid) || !json::Str(p, "name", pname) ||
          !json::Str(p, "preparation", prep) || !json::Arr(p, "ingredients", ingredients)) {
        Problem(w, "every part needs uid, name, preparation and ingredients");
        continue;
      }
      // Done before the ingredients are checked, so a bad ingredient does not also make a duration
      // form look lost to CheckCoverage.
      NoteDurations(prep);
      for (json::element ie : ingredients) {
        json::object i;
        double amount = 0;
        std::string unit, what;
        // The unit must be present but may be empty, for things that are simply counted; the
        // ingredient's name may not.
        if (ie.get(i) != simdjson::SUCCESS || !json::Num(i, "amount", amount) || !json::Str(i, "unit", unit) ||
            !json::Str(i, "ingredient", what) || what.empty())
          Problem(w, "part \"" + pname + "\": every ingredient needs amount, unit and ingredient");
      }
    }
  }

  // Notes which of the duration forms that become kitchen timers the preparation texts use.
  void NoteDurations(const std::string& prep) {
    // Each form is noted under its own key, which CheckCoverage spells the same way. "20 minuten"
    // gives "prep minuten", while "20-25 minuten" gives only "prep range", since a number with a
    // dash is not a plain number.
    for (const char* unit : {"minuten", "minuut", "uur", "seconden"})
      if (HasDuration(prep, unit, false)) seen_.insert(std::string("prep ") + unit);
    if (HasDuration(prep, "minuten", true)) seen_.insert("prep range");
    for (const char* markup : {"&amp;", "&nbsp;", "\r\n", "<ul>"})
      if (prep.find(markup) != std::string::npos) seen_.insert(std::string("prep ") + markup);
  }

  // A broadcast video id goes into the player service's addresses, and the service's player plays the
  // clip made for it.
  void CheckBroadcastVideo(const std::string& id, const std::string& w) {
    // Accepts 1 to 64 ASCII letters, digits, dashes and underscores. Only an id that passes is
    // looked up as a clip: "abc-1" needs "player/abc-1.mp4" in clips.json.
    bool plain = !id.empty() && id.size() <= 64;
    for (char c : id)
      plain = plain && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || IsDigit(c) || c == '-' || c == '_');
    if (!plain) Problem(w, "the video id " + id + " has characters an address cannot carry");
    else if (!clips_.count("player/" + id + ".mp4")) Problem(w, "no player clip is made for the video id " + id);
  }

  // A block without a button_type is passed over in silence. CheckPage calls this only when there
  // is one, so that matters just for the home page's blocks.
  void CheckCallToAction(json::object b, const std::string& w) {
    std::string type, title, external;
    if (!json::Str(b, "button_type", type) || type.empty()) return;
    if (!kButtonTypes.count(type)) {
      Problem(w, "unknown button_type " + type);
      return;
    }
    // Noted before the target is checked, so a bad target gives one problem and not a lost feature
    // too. The home page's buttons also pass through here, so they count for these keys as well as
    // for their own.
    seen_.insert("button " + type);
    if (!json::Str(b, "button_title", title) || title.empty()) Problem(w, "a button needs its button_title");
    std::int64_t target = 0;
    // Each rule applies to its own type alone. The target has to be of the right kind: an article
    // button that names a video page's uid is reported although the page exists.
    if (type == "recipe" && !(json::Int(b, "button_recipe", target) && RecipeExists(target)))
      Problem(w, "a recipe button needs a known button_recipe");
    if (type == "article_page" && !(json::Int(b, "button_article_page", target) && PageIs(target, "article")))
      Problem(w, "an article button needs a known article page");
    if (type == "video_page" && !(json::Int(b, "button_video_page", target) && PageIs(target, "video")))
      Problem(w, "a video button needs a known video page");
    if (type == "external" && !(json::Str(b, "button_external", external) && IsWebAddress(external)))
      Problem(w, "an external button needs a web address");
  }

  void CheckPage(Document& doc) {
    json::object o;
    if (doc.root.get(o) != simdjson::SUCCESS) return;
    const std::string& w = doc.where;
    std::string type, title;
    json::Str(o, "type", type);
    if (type != "article" && type != "video") {
      Problem(w, "type must be \"article\" or \"video\"");
      // Without a valid type there is no way to choose the tag list, so the rest of the page is
      // left unchecked.
      return;
    }
    seen_.insert("page " + type);
    double created = 0;
    if (!json::Str(o, "title", title) || title.empty()) Problem(w, "needs a title");
    if (!json::Num(o, "created", created) || created <= 0) Problem(w, "needs its created time");
    std::string id;
    if (json::Str(o, "interactive_video_id", id) && !id.empty() && !videos_.count(id))
      Problem(w, "names the missing interactive video " + id);
    if (json::Str(o, "video", id) && !id.empty()) CheckBroadcastVideo(id, w);
    json::array tags, content;
    // The page's type selects the list, so a tag found only in video_tags is reported on an
    // article page.
    const auto& known = type == "article" ? articleTags_ : videoTags_;
    if (!json::Arr(o, "tags", tags) || tags.size() == 0) Problem(w, "needs tags");
    else
      for (json::element e : tags) {
        std::string_view tag;
        if (e.get(tag) != simdjson::SUCCESS || !known.count(std::string(tag)))
          Problem(w, "a tag is not among the " + type + " tags");
      }
    if (!json::Arr(o, "content", content)) {
      Problem(w, "needs content blocks");
      return;
    }
    for (json::element e : content) {
      json::object b, inner;
      if (e.get(b) != simdjson::SUCCESS) {
        Problem(w, "every block must be an object");
        continue;
      }
      std::string text, videoUrl, buttonType;
      // The first kind that applies decides what the block shows.
      if (json::Str(b, "text", text) && !text.empty()) seen_.insert("block text");
      else if (json::Obj(b, "image", inner)) seen_.insert("block image");
      else if (json::Str(b, "video_url", videoUrl) && !videoUrl.empty()) seen_.insert("block video_url");
      else if (json::Obj(b, "recipe", inner)) {
        seen_.insert("block recipe");
        std::int64_t ruid = 0;
        // The embedded recipe must exist as a record of its own, because the block carries only
        // its short form.
        if (!json::Int(inner, "uid", ruid) || !RecipeExists(ruid)) Problem(w, "embeds an unknown recipe");
        if (json::Has(inner, "parts")) Problem(w, "an embedded recipe is given in its short form, without parts");
      } else if (json::Str(b, "button_type", buttonType) && !buttonType.empty()) {
        seen_.insert("block call_to_action");
        CheckCallToAction(b, w);
      } else {
        Problem(w, "a block shows nothing");
      }
      // Checked whatever the block shows, since the id can stand beside any kind. It does not
      // count as a kind itself: a block with nothing but this id is also reported as showing
      // nothing.
      if (json::Str(b, "interactive_video_id", text) && !text.empty() && !videos_.count(text))
        Problem(w, "a block names the missing interactive video " + text);
    }
  }

  void CheckVideos() {
    if (videos_.empty()) Problem("interactivevideo", "holds no interactive video");
    for (const auto& [id, t] : videos_) {
      const std::string w = "interactivevideo/" + id + "/data.json";
      CheckTimeline(t, w, problems_);
      // Holds the largest number of main-track clips found in one segment. For a segment from 0 to
      // 10 with clips 0 to 4 and 4 to 10.00005, both count, because the bounds allow 0.0001 for
      // rounding, and the result is 2.
      std::size_t mainInOneSegment = 0;
      for (const TimelineNode& seg : t.segments) {
        std::size_t inside = 0;
        for (const TimelineNode& n : t.nodes)
          if (n.kind == "VideoNodeData" && n.track != 1 && n.start >= seg.start - 1e-4 && n.end <= seg.end + 1e-4)
            ++inside;
        mainInOneSegment = std::max(mainInOneSegment, inside);
      }
      if (mainInOneSegment >= 2) seen_.insert("two main clips in a segment");
      if (t.segments.size() >= 3) seen_.insert("several segments");
      for (const TimelineNode& n : t.nodes) {
        seen_.insert("node " + n.kind);
        // Track 1 is the secondary track; every other track number counts as main, here and in the
        // count above.
        if (n.kind == "VideoNodeData") seen_.insert(n.track == 1 ? "secondary track" : "main track");
        if (n.kind == "TextNodeData") seen_.insert("text anchoring " + std::to_string(n.anchoring));
        if (n.kind == "ImageNodeData" && n.isStill && !n.continueText.empty()) seen_.insert("still with continue text");
        if (!n.linkUrl.empty()) seen_.insert("link Url");
        if (!n.linkVideo.empty()) {
          seen_.insert("link video");
          // Segments are numbered from 0, so a linked video with three segments accepts 0 to 2.
          // The size is cast to a signed type to match linkSegment.
          auto target = videos_.find(n.linkVideo);
          if (target == videos_.end())
            Problem(w, n.name + " links to the missing interactive video " + n.linkVideo);
          else if (n.linkSegment < 0 || n.linkSegment >= std::int64_t(target->second.segments.size()))
            Problem(w, n.name + " starts its linked video at a segment it does not have");
          // Segment 0 is just the start of the linked video, so only a higher number shows the
          // feature of starting further on.
          if (n.linkSegment > 0) seen_.insert("link start segment");
        }
        if (!n.linkUrl.empty() && !IsWebAddress(n.linkUrl)) Problem(w, n.name + " links to a bad web address");
        if (n.mediaPath.empty()) continue;
        // A media file is served from the video's folder, or made by the generator.
        const std::string clip = id + "/" + n.mediaPath;
        auto made = clips_.find(clip);
        if (made == clips_.end()) {
          std::error_code ec;
          if (!fs::exists(fs::path(dir_) / "interactivevideo" / clip, ec))
            Problem(w, n.name + " names the media file " + n.mediaPath + ", which nothing provides");
        } else if (n.kind == "VideoNodeData" && made->second + 0.01 < n.end - n.start) {
          // The clip may be up to 0.01 seconds short, which leaves room for rounding. For a node
          // of 5 seconds a clip of 4.995 passes and one of 4.98 does not. Only generated clips are
          // measured, as their duration is listed; files in the folder are checked just for being
          // there.
          Problem(w, n.name + ": its clip is shorter than the node");
        }
      }
    }
  }

  void CheckHome() {
    json::object o;
    std::string w;
    if (!LoadObject("home.json", o, w)) return;
    std::int64_t uid = 0;
    // Any indexed page will do here, article or video, so this looks in pages_ directly and not
    // through PageIs.
    if (!json::Int(o, "highlighted_page", uid) || !pages_.count(uid)) Problem(w, "highlighted_page is unknown");
    if (!json::Int(o, "highlighted_recipe", uid) || !RecipeExists(uid)) Problem(w, "highlighted_recipe is unknown");
    double latest = 0;
    if (!json::Num(o, "recipe_latest", latest) || latest < 0) Problem(w, "needs recipe_latest (seconds before start)");
    json::object theme;
    if (!json::Obj(o, "theme", theme)) Problem(w, "needs a theme");
    json::array rows, instructional, lints, content, candidates;
    if (json::Arr(o, "categorized_recipes", rows))
      for (json::element e : rows) {
        json::object row;
        json::array list;
        std::int64_t category = 0;
        if (e.get(row) != simdjson::SUCCESS || !json::Int(row, "category", category) ||
            !categories_.count(category) || !json::Arr(row, "recipes", list)) {
          Problem(w, "every row needs a known category and its recipes");
          continue;
        }
        for (json::element r : list) {
          // The tests run from left to right, so the category lookup with operator[] is reached
          // only for a recipe that exists and adds no entry for an unknown uid.
          std::int64_t ruid = 0;
          if (r.get(ruid) != simdjson::SUCCESS || !RecipeExists(ruid) || !recipeCategories_[ruid].count(category))
            Problem(w, "row " + categories_[category] + " lists a recipe that is not in that category");
        }
        seen_.insert("home row");
      }
    else
      Problem(w, "needs categorized_recipes");
    if (json::Arr(o, "instructional_video_recipes", instructional))
      for (json::element r : instructional) {
        std::int64_t ruid = 0;
        // The last test reads the flag stored by IndexRecipe. It is reached only for known
        // recipes, so operator[] cannot create one here.
        if (r.get(ruid) != simdjson::SUCCESS || !RecipeExists(ruid) || !recipes_[ruid])
          Problem(w, "instructional_video_recipes lists a recipe without an instructional video");
      }
    else
      Problem(w, "needs instructional_video_recipes");
    if (json::Arr(o, "lints", lints))
      for (json::element e : lints) CheckLint(e, w);
    else
      Problem(w, "needs lints");
    if (json::Arr(o, "content", content))
      for (json::element e : content) {
        json::object b;
        if (e.get(b) == simdjson::SUCCESS) {
          std::string type;
          // Kept apart from the "button" keys that CheckCallToAction notes, because CheckCoverage
          // wants the home page itself to show each button type, whatever the pages contain.
          if (json::Str(b, "button_type", type)) seen_.insert("home button " + type);
          CheckCallToAction(b, w);
        }
      }
    else
      Problem(w, "needs content (call-to-action blocks)");
    if (json::Arr(o, "candidates", candidates))
      for (json::element c : candidates) {
        std::int64_t cuid = 0;
        if (c.get(cuid) != simdjson::SUCCESS || !candidates_.count(cuid)) Problem(w, "lists an unknown candidate");
      }
    else
      Problem(w, "needs candidates");
  }

  void CheckLint(json::element e, const std::string& w) {
    json::object lint;
    json::array items;
    std::string title;
    if (e.get(lint) != simdjson::SUCCESS || !json::Str(lint, "title", title) || !json::Arr(lint, "items", items)) {
      Problem(w, "every lint needs title and items");
      return;
    }
    for (json::element ie : items) {
      json::object item;
      if (ie.get(item) != simdjson::SUCCESS) {
        Problem(w, "lint " + title + ": items must be objects");
        continue;
      }
      // Shared by the number lookups below. The order of the branches decides: an item with both a
      // recipe and a video is checked as a recipe only, and one with an empty external_url goes on
      // to its candidate.
      std::int64_t target = 0;
      std::string url;
      // The first target the item has decides what a tap opens.
      if (json::Int(item, "recipe", target)) {
        seen_.insert("lint recipe");
        if (!RecipeExists(target)) Problem(w, "lint " + title + " names an unknown recipe");
      } else if (json::Int(item, "video", target)) {
        seen_.insert("lint video");
        if (!PageIs(target, "video")) Problem(w, "lint " + title + " names an unknown video page");
      } else if (json::Int(item, "article", target)) {
        seen_.insert("lint article");
        if (!PageIs(target, "article")) Problem(w, "lint " + title + " names an unknown article page");
      } else if (json::Str(item, "external_url", url) && !url.empty()) {
        seen_.insert("lint external_url");
        if (!IsWebAddress(url)) Problem(w, "lint " + title + " has a bad external_url");
      } else if (json::Int(item, "candidate", target)) {
        seen_.insert("lint candidate");
        // Lints name a candidate by candidate_id, so this looks in candidateIds_, while CheckHome
        // and CheckRecipe look uids up in candidates_.
        if (!candidateIds_.count(target)) Problem(w, "lint " + title + " names an unknown candidate_id");
      }
    }
  }

  void CheckPoll() {
    json::object o;
    std::string w;
    if (!LoadObject("poll.json", o, w)) return;
    double hours = 0;
    std::string question;
    if (!json::Num(o, "end_in_hours", hours) || hours <= 0) Problem(w, "needs end_in_hours in the future");
    // The end is given relative, in hours, so that the poll in the catalogue does not run out; a
    // fixed end is reported.
    if (json::Has(o, "end")) Problem(w, "gives its end as end_in_hours, not end");
    if (!json::Str(o, "question", question) || question.empty()) Problem(w, "needs a question");
    json::array answers;
    if (!json::Arr(o, "answers", answers) || answers.size() != 4) {
      Problem(w, "needs four answers");
      return;
    }
    // Catches repeated uids: insert says whether the value was new. It is the last test in the
    // chain, so an answer that fails an earlier one does not enter its uid.
    std::set<std::int64_t> uids;
    for (json::element e : answers) {
      json::object a, image;
      std::int64_t uid = 0, counter = 0;
      std::string url;
      if (e.get(a) != simdjson::SUCCESS || !json::Int(a, "uid", uid) || !json::Int(a, "counter", counter) ||
          !json::Obj(a, "image", image) || !json::Str(image, "url", url) || url.empty() || !uids.insert(uid).second)
        Problem(w, "every answer needs its own uid, a counter and a picture");
    }
  }

  void CheckPhotoFrames() {
    json::object o;
    std::string w;
    if (!LoadObject("photo-frames.json", o, w)) return;
    json::array frames;
    if (!json::Arr(o, "photo_frames", frames)) {
      Problem(w, "needs photo_frames");
      return;
    }
    int carried = 0, unknown = 0;
    for (json::element e : frames) {
      json::object f;
      std::string id;
      if (e.get(f) != simdjson::SUCCESS || !json::Str(f, "id", id)) {
        Problem(w, "every frame needs its id");
        continue;
      }
      // Two digits are required first because the bounds below are compared as text, which agrees
      // with number order only at equal length. So "07" is carried, while "7", "00", "23" and
      // "007" are not. The casts are needed since std::isdigit does not accept negative values.
      const bool twoDigits = id.size() == 2 && std::isdigit(static_cast<unsigned char>(id[0])) &&
                             std::isdigit(static_cast<unsigned char>(id[1]));
      const bool isCarried = twoDigits && id >= "01" && id <= "22";
      (isCarried ? carried : unknown)++;
    }
    // Both kinds must occur, so that the app's handling of a frame it does not have is shown next
    // to the usual case.
    if (carried == 0 || unknown == 0) Problem(w, "should offer frames the app carries and one it does not");
  }

  // Every placeholder address must name a picture or clip that is listed, and web addresses must be
  // http or https (the only schemes the app opens).
  void CheckAddresses(json::element e, const std::string& w, std::string_view key) {
    // Walks the whole tree and passes down the nearest field name. Items of an array keep the
    // array's own key, so addresses in a list under "url" are tested like a single one.
    if (e.is_object()) {
      for (auto field : json::object(e)) CheckAddresses(field.value, w, field.key);
      return;
    }
    if (e.is_array()) {
      for (json::element item : json::array(e)) CheckAddresses(item, w, key);
      return;
    }
    std::string_view s;
    if (e.get(s) != simdjson::SUCCESS) return;
    const std::string text(s);
    if (text.rfind("${MEDIA}/", 0) == 0) {
      // Both "${MEDIA}/" and "${VIDEO}/" are nine characters long, so "${MEDIA}/taart.jpg" is
      // looked up as "taart.jpg".
      if (!pictures_.count(text.substr(9))) Problem(w, "names the unlisted picture " + text);
    } else if (text.rfind("${VIDEO}/", 0) == 0) {
      std::error_code ec;
      // A clip may be listed in clips.json or lie under interactivevideo, the same two sources
      // that CheckVideos accepts for a node's media.
      const std::string file = text.substr(9);
      if (!clips_.count(file) && !fs::exists(fs::path(dir_) / "interactivevideo" / file, ec))
        Problem(w, "names the unlisted clip " + text);
    } else if (text.find("${") != std::string::npos && text.rfind("${BASE}/", 0) != 0) {
      Problem(w, "has an unknown placeholder in " + text);
    }
    // Only these keys have to hold an address; other strings are tested for placeholders alone. An
    // empty value is allowed, and one that starts with "${" was judged above, so it is not
    // reported twice.
    const bool isAddressKey = key == "url" || key == "Url" || key == "external_url" || key == "button_external" ||
                              key == "book_url" || key == "video_url" || key == "video_image";
    if (isAddressKey && !text.empty() && !IsWebAddress(text) && text.rfind("${", 0) != 0)
      Problem(w, std::string(key) + " is not an http or https address: " + text);
  }

  // The catalogue is the app's demo and test data, so it must keep showing every feature.
  void CheckCoverage() {
    if (recipes_.size() < 40) Problem("recipes", "fewer than 40 recipes");
    int articles = 0, videoPages = 0;
    // Every type other than "article" counts as a video page here; CheckPage has already reported
    // the types that are neither.
    for (const auto& [uid, type] : pages_) (type == "article" ? articles : videoPages)++;
    if (articles < 8 || videoPages < 8) Problem("pages", "needs at least 8 article pages and 8 video pages");
    // These texts must match the ones the checks put into seen_ letter for letter. A feature
    // renamed in one place only would be reported as lost even while the catalogue shows it.
    std::vector<std::string> wanted = {
        "difficulty 1", "difficulty 2", "difficulty 3", "difficulty 4", "instructional_video", "is_new",
        "gluten_free", "video", "video_url", "interactive_video_id", "candidate", "book",
        "prep minuten", "prep minuut", "prep uur", "prep seconden", "prep range", "prep &amp;", "prep &nbsp;",
        "prep \r\n", "prep <ul>", "block text", "block image", "block video_url", "block recipe",
        "block call_to_action", "lint recipe", "lint article", "lint video", "lint candidate", "lint external_url",
        "node ButtonNodeData", "node ImageNodeData", "node TextNodeData", "node VideoNodeData", "main track",
        "secondary track", "link Url", "link video", "link start segment", "still with continue text",
        "two main clips in a segment", "several segments", "home row"};
    for (const char* t : {"recipe", "article_page", "video_page", "external"}) {
      wanted.push_back(std::string("button ") + t);
      wanted.push_back(std::string("home button ") + t);
    }
    // Nine values, 0 to 8, each of which at least one text node has to use.
    for (int a = 0; a <= 8; ++a) wanted.push_back("text anchoring " + std::to_string(a));
    for (const std::string& feature : wanted)
      if (!seen_.count(feature)) Problem("catalogue", "no longer shows: " + feature);
  }

  std::string dir_;
  // Also handed to the list readers, ReadTimeline and CheckTimeline, so their findings appear in
  // the same list, in the order in which they were found.
  std::vector<std::string> problems_;
  // Owns the documents. They are held by pointer so that their addresses stay the same while the
  // vector grows, which recipeDocs_ and pageDocs_ rely on.
  std::vector<std::unique_ptr<Document>> all_;
  std::set<std::string> pictures_;
  // File to duration, in the same seconds as the timeline nodes. The keys are relative paths, such
  // as "player/abc-1.mp4".
  std::map<std::string, double> clips_;
  std::map<std::int64_t, std::string> categories_;
  std::set<std::int64_t> candidates_, candidateIds_;
  std::set<std::string> articleTags_, videoTags_;
  std::map<std::string, Timeline> videos_;
  // Do not own the documents; they point into all_. Being ordered by uid, they also fix the order
  // in which records are checked and reported.
  std::map<std::int64_t, Document*> recipeDocs_, pageDocs_;
  std::map<std::int64_t, bool> recipes_;
  std::map<std::int64_t, std::set<std::int64_t>> recipeCategories_;
  std::map<std::int64_t, std::string> pages_;
  // The features met so far, as free texts. A check adds a text when it comes across the feature,
  // and only CheckCoverage reads them.
  std::set<std::string> seen_;
};

}  // namespace

// Uses a new Checker for each call, so nothing carries over between runs. An empty result means
// that no rule was found broken.
std::vector<std::string> CheckCatalogue(const std::string& contentDir) { return Checker(contentDir).Run(); }

}  // namespace ovf::tools
