#pragma once
// Draws the catalogue's pictures: a soft two-colour gradient, a cream plate with a large food emoji on
// it, and the dish's name in capitals, written as JPEG.

#include "media_lists.h"

#include <map>
#include <string>

typedef struct _TTF_Font TTF_Font;

namespace ovf::tools {

class Canvas;

class PicturePainter {
 public:
  PicturePainter() = default;
  PicturePainter(const PicturePainter&) = delete;
  PicturePainter& operator=(const PicturePainter&) = delete;
  ~PicturePainter();

  // Finds and opens the fonts (Roboto Condensed Bold for titles, Noto Color Emoji). False with a
  // message when a font is missing.
  bool Open(std::string& error);

  // Draws one picture into `outPath` (folders are made as needed).
  bool Paint(const PictureOrder& picture, const std::string& outPath, std::string& error);

 private:
  TTF_Font* TitleFont(int size);
  bool PaintTitle(Canvas& canvas, const PictureOrder& picture, std::string& error);
  static bool Save(const Canvas& canvas, const PictureOrder& picture, const std::string& outPath, std::string& error);

  std::string titleFontFile_;
  TTF_Font* emojiFont_ = nullptr;
  std::map<int, TTF_Font*> titleFonts_;
  bool ttfStarted_ = false;
};

// The text in capitals, by Unicode case mapping ("crème" gives "CRÈME").
std::string Uppercase(const std::string& text);

}  // namespace ovf::tools
