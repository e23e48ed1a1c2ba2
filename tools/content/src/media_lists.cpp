/*
 * Reads the picture and clip lists from JSON and turns each valid entry into an order. A file that
 * cannot be loaded, or is not an array, gives one error and an empty list; after that, entries are
 * checked one by one and a faulty one is skipped with a message. An empty or shorter result can
 * therefore mean failure, so callers have to look at the errors too.
 */
#include "media_lists.h"

#include "json_util.h"

#include <string_view>

namespace ovf::tools {

namespace {

// Positions count from zero: the first entry is "[0]".
std::string Where(const std::string& path, std::size_t index) {
  return path + " [" + std::to_string(index) + "]";
}

// The length test comes first, as the subtraction would wrap around for a short string. Case
// matters, so ".JPG" does not match ".jpg".
bool EndsWith(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// The caller supplies the parser because the array points into the document it owns; the parser
// must live as long as the array is used.
bool LoadArray(const std::string& path, simdjson::dom::parser& parser, simdjson::dom::array& out,
               std::vector<std::string>& errors) {
  simdjson::dom::element root;
  if (auto err = parser.load(path).get(root)) {
    errors.push_back(path + ": " + simdjson::error_message(err));
    return false;
  }
  if (root.get(out) != simdjson::SUCCESS) {
    errors.push_back(path + ": the list must be a JSON array");
    return false;
  }
  return true;
}

}  // namespace

// The file name alone decides, so the checks here and the job made from the order agree on what is
// a still.
bool ClipOrder::isStill() const { return EndsWith(file, ".jpg"); }

bool IsSafeRelativePath(const std::string& path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos) return false;
  std::size_t start = 0;
  // The loop also runs when start equals the size, which catches a trailing slash: for "a/" the
  // second round finds an empty part and refuses the path. Names that merely contain dots, such as
  // "a..b", pass.
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    std::string_view part(path.data() + start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

// The output is left untouched when the text is refused.
bool ParseHexColour(const std::string& text, Rgb& out) {
  if (text.size() != 7 || text[0] != '#') return false;
  unsigned value = 0;
  for (std::size_t i = 1; i < 7; ++i) {
    char c = text[i];
    unsigned digit;
    if (c >= '0' && c <= '9') digit = unsigned(c - '0');
    else if (c >= 'a' && c <= 'f') digit = unsigned(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F') digit = unsigned(c - 'A' + 10);
    else return false;
    value = value * 16 + digit;
  }
  // Each cast keeps the lowest 8 bits: "#C8385A" gives 200, 56 and 90.
  out = Rgb{std::uint8_t(value >> 16), std::uint8_t(value >> 8), std::uint8_t(value)};
  return true;
}

std::vector<PictureOrder> ReadPictureList(const std::string& path, std::vector<std::string>& errors) {
  std::vector<PictureOrder> pictures;
  simdjson::dom::parser parser;
  simdjson::dom::array list;
  if (!LoadArray(path, parser, list, errors)) return pictures;
  std::size_t index = 0;
  for (simdjson::dom::element e : list) {
    // Counted before the checks, so skipped entries do not shift the positions in later messages.
    const std::string where = Where(path, index++);
    simdjson::dom::object o;
    if (e.get(o) != simdjson::SUCCESS) {
      errors.push_back(where + ": not an object");
      continue;
    }
    PictureOrder p;
    double width = 0, height = 0;
    simdjson::dom::array colours;
    // An empty title passes; the painter then draws the picture without one.
    if (!json::Str(o, "file", p.file) || !json::Str(o, "title", p.title) || !json::Str(o, "emoji", p.emoji) ||
        !json::Num(o, "width", width) || !json::Num(o, "height", height) ||
        o["colors"].get(colours) != simdjson::SUCCESS) {
      errors.push_back(where + ": needs file, title, emoji, colors, width and height");
      continue;
    }
    if (!IsSafeRelativePath(p.file) || !EndsWith(p.file, ".jpg")) {
      errors.push_back(where + ": file \"" + p.file + "\" must be a relative path ending in .jpg");
      continue;
    }
    // Compared as doubles, so a huge number is refused before the conversion to int could
    // overflow. A fraction is cut off afterwards: 480.5 becomes 480.
    if (width < 16 || height < 16 || width > 4096 || height > 4096) {
      errors.push_back(where + ": " + p.file + " has a size outside 16..4096");
      continue;
    }
    p.width = int(width);
    p.height = int(height);
    std::vector<Rgb> parsed;
    for (simdjson::dom::element c : colours) {
      std::string_view text;
      Rgb rgb;
      // Stopping at the first bad colour leaves the parsed list short, which the count below
      // detects.
      if (c.get(text) != simdjson::SUCCESS || !ParseHexColour(std::string(text), rgb)) break;
      parsed.push_back(rgb);
    }
    // Both counts are needed: two good colours followed by a bad third give two parsed ones, but
    // three in the list.
    if (parsed.size() != 2 || colours.size() != 2) {
      errors.push_back(where + ": " + p.file + " needs two colours written #RRGGBB");
      continue;
    }
    p.from = parsed[0];
    p.to = parsed[1];
    pictures.push_back(std::move(p));
  }
  return pictures;
}

std::vector<ClipOrder> ReadClipList(const std::string& path, std::vector<std::string>& errors) {
  std::vector<ClipOrder> clips;
  simdjson::dom::parser parser;
  simdjson::dom::array list;
  if (!LoadArray(path, parser, list, errors)) return clips;
  std::size_t index = 0;
  for (simdjson::dom::element e : list) {
    const std::string where = Where(path, index++);
    simdjson::dom::object o;
    simdjson::dom::array captions;
    ClipOrder c;
    if (e.get(o) != simdjson::SUCCESS || !json::Str(o, "file", c.file) || !json::Str(o, "picture", c.picture) ||
        !json::Num(o, "duration", c.duration) || o["captions"].get(captions) != simdjson::SUCCESS) {
      errors.push_back(where + ": needs file, duration, picture and captions");
      continue;
    }
    // A clip needs at least one folder in its path, unlike a picture.
    if (!IsSafeRelativePath(c.file) || c.file.find('/') == std::string::npos ||
        !(EndsWith(c.file, ".mp4") || EndsWith(c.file, ".jpg"))) {
      errors.push_back(where + ": file \"" + c.file + "\" must be \"<folder>/<name>.mp4\" or .jpg");
      continue;
    }
    // A still must have exactly 0, a clip more than 0 and at most 120 seconds.
    if (c.isStill() ? c.duration != 0 : !(c.duration > 0 && c.duration <= 120)) {
      errors.push_back(where + ": " + c.file + " has a bad duration (0 for stills, up to 120 s for clips)");
      continue;
    }
    bool good = true;
    for (simdjson::dom::element ce : captions) {
      simdjson::dom::object co;
      Caption cap;
      // The small tolerance absorbs rounding in decimal times, so an end at 8.0000005 passes in a
      // clip of 8 seconds. A still has no duration to compare with; its times need only be ordered
      // and not negative.
      if (ce.get(co) != simdjson::SUCCESS || !json::Num(co, "from", cap.from) || !json::Num(co, "to", cap.to) ||
          !json::Str(co, "text", cap.text) || cap.from < 0 || cap.to < cap.from ||
          (!c.isStill() && cap.to > c.duration + 1e-6)) {
        errors.push_back(where + ": " + c.file + " has a caption outside its duration or without text");
        // One bad caption drops the whole clip, and the remaining captions are not looked at, so a
        // clip yields at most one message.
        good = false;
        break;
      }
      c.captions.push_back(std::move(cap));
    }
    if (good) clips.push_back(std::move(c));
  }
  return clips;
}

}  // namespace ovf::tools
