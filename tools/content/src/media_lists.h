#pragma once
// The two generator inputs of the catalogue: content/pictures.json and content/clips.json.

#include <cstdint>
#include <string>
#include <vector>

namespace ovf::tools {

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
};

struct PictureOrder {
  std::string file;   // relative path under pictures/, ends in ".jpg"
  std::string title;  // the dish's name, drawn in capitals
  std::string emoji;  // one emoji (may be a sequence joined with zero-width joiners)
  Rgb from, to;       // gradient from the top-left to the bottom-right corner
  int width = 0, height = 0;
};

struct Caption {
  double from = 0, to = 0;
  std::string text;
};

struct ClipOrder {
  std::string file;     // relative path under clips/: "<folder>/<name>.mp4", or ".jpg" for a still
  double duration = 0;  // seconds; 0 for a still
  std::string picture;  // a PictureOrder file the clip is made from
  std::vector<Caption> captions;
  bool isStill() const;
};

// Reads and checks a list. Every problem found is appended to `errors` (file name and entry named) and
// the faulty entry is left out, so a caller can report all problems at once.
std::vector<PictureOrder> ReadPictureList(const std::string& path, std::vector<std::string>& errors);
std::vector<ClipOrder> ReadClipList(const std::string& path, std::vector<std::string>& errors);

// True for a path that stays inside the folder it is joined to: relative, no "..", no empty parts,
// no back-slashes. Output paths come from data files, so they are checked before anything is written.
bool IsSafeRelativePath(const std::string& path);

bool ParseHexColour(const std::string& text, Rgb& out);

}  // namespace ovf::tools
