#include "picture_painter.h"

#include "font_lookup.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <utf8proc.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

namespace ovf::tools {

namespace {

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

struct Colour {
  float r, g, b;
};

Colour ToColour(Rgb c) { return {c.r / 255.f, c.g / 255.f, c.b / 255.f}; }

Colour Mix(Colour a, Colour b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

float Smooth(float t) {
  t = std::clamp(t, 0.f, 1.f);
  return t * t * (3 - 2 * t);
}

float Luminance(Colour c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

}  // namespace

// The canvas is kept as floating-point colours while painting, so that the soft layers blend without
// banding, and converted to 8 bits once at the end.
class Canvas {
 public:
  Canvas(int w, int h) : w_(w), h_(h), px_(std::size_t(w) * std::size_t(h)) {}
  int width() const { return w_; }
  int height() const { return h_; }
  Colour& at(int x, int y) { return px_[std::size_t(y) * std::size_t(w_) + std::size_t(x)]; }

  void Blend(int x, int y, Colour c, float alpha) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_ || alpha <= 0) return;
    Colour& d = at(x, y);
    d = Mix(d, c, std::min(alpha, 1.f));
  }

  // Composes an ARGB8888 surface (such as an emoji) at (left, top) in its own colours.
  void Draw(SDL_Surface* s, int left, int top) { Compose(s, left, top, nullptr, 1.f); }

  // Uses the surface only as a coverage mask, painted in one colour (text and its shadow).
  void DrawTinted(SDL_Surface* s, int left, int top, Colour colour, float opacity) {
    Compose(s, left, top, &colour, opacity);
  }

  float MeanLuminance(int x0, int y0, int x1, int y1) {
    double sum = 0;
    long count = 0;
    for (int y = std::max(0, y0); y < std::min(h_, y1); ++y)
      for (int x = std::max(0, x0); x < std::min(w_, x1); ++x, ++count) sum += Luminance(at(x, y));
    return count ? float(sum / double(count)) : 1.f;
  }

  Surface ToSurface() const {
    Surface s(SDL_CreateRGBSurfaceWithFormat(0, w_, h_, 24, SDL_PIXELFORMAT_RGB24));
    if (!s) return s;
    SDL_LockSurface(s.get());
    for (int y = 0; y < h_; ++y) {
      auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
      for (int x = 0; x < w_; ++x) {
        const Colour& c = px_[std::size_t(y) * std::size_t(w_) + std::size_t(x)];
        row[x * 3 + 0] = Uint8(std::lround(std::clamp(c.r, 0.f, 1.f) * 255));
        row[x * 3 + 1] = Uint8(std::lround(std::clamp(c.g, 0.f, 1.f) * 255));
        row[x * 3 + 2] = Uint8(std::lround(std::clamp(c.b, 0.f, 1.f) * 255));
      }
    }
    SDL_UnlockSurface(s.get());
    return s;
  }

 private:
  void Compose(SDL_Surface* s, int left, int top, const Colour* tint, float opacity) {
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
      const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
      for (int x = 0; x < s->w; ++x) {
        Uint8 r, g, b, a;
        SDL_GetRGBA(row[x], s->format, &r, &g, &b, &a);
        if (a) Blend(left + x, top + y, tint ? *tint : Colour{r / 255.f, g / 255.f, b / 255.f}, a / 255.f * opacity);
      }
    }
    SDL_UnlockSurface(s);
  }

  int w_, h_;
  std::vector<Colour> px_;
};

namespace {

const Colour kCream{0xFB / 255.f, 0xF4 / 255.f, 0xEA / 255.f};
const Colour kChocolate{0x3A / 255.f, 0x2A / 255.f, 0x22 / 255.f};
const Colour kWhite{1, 1, 1};

void PaintGradient(Canvas& c, Colour from, Colour to) {
  const float w = float(c.width()), h = float(c.height());
  const float lightX = w * 0.5f, lightY = h * 0.36f, lightR = std::max(w, h) * 0.75f;
  for (int y = 0; y < c.height(); ++y) {
    for (int x = 0; x < c.width(); ++x) {
      // Position along the diagonal from the top-left to the bottom-right corner.
      float t = (x * w + y * h) / (w * w + h * h);
      Colour col = Mix(from, to, Smooth(t));
      // A soft light from above the plate keeps the middle fresh and the corners warm.
      float d = std::hypot(x - lightX, y - lightY) / lightR;
      float glow = 0.22f * (1 - Smooth(d));
      c.at(x, y) = Mix(col, kWhite, glow);
    }
  }
}

// A filled disc (or ellipse) with a soft edge of `feather` pixels.
void PaintDisc(Canvas& c, float cx, float cy, float rx, float ry, float feather, Colour col, float alpha) {
  const int x0 = int(cx - rx - feather) - 1, x1 = int(cx + rx + feather) + 1;
  const int y0 = int(cy - ry - feather) - 1, y1 = int(cy + ry + feather) + 1;
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      float nx = (x + 0.5f - cx) / rx, ny = (y + 0.5f - cy) / ry;
      float dist = (std::sqrt(nx * nx + ny * ny) - 1) * std::min(rx, ry);  // pixels outside the edge
      float cover = 1 - Smooth((dist + feather * 0.5f) / std::max(feather, 1.f));
      c.Blend(x, y, col, alpha * cover);
    }
  }
}

void PaintRing(Canvas& c, float cx, float cy, float r, float width, Colour col, float alpha) {
  const int x0 = int(cx - r - width) - 1, x1 = int(cx + r + width) + 1;
  for (int y = int(cy - r - width) - 1; y <= int(cy + r + width) + 1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      float d = std::fabs(std::hypot(x + 0.5f - cx, y + 0.5f - cy) - r);
      float cover = std::clamp(width * 0.5f - d + 0.5f, 0.f, 1.f);
      c.Blend(x, y, col, alpha * cover);
    }
  }
}

// Takes over a surface that SDL_ttf rendered and gives it back in the canvas' pixel format.
Surface ToArgb(SDL_Surface* rendered) {
  Surface owned(rendered);
  return Surface(owned ? SDL_ConvertSurfaceFormat(owned.get(), SDL_PIXELFORMAT_ARGB8888, 0) : nullptr);
}

}  // namespace

std::string Uppercase(const std::string& text) {
  std::string out;
  const auto* p = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
  utf8proc_ssize_t left = utf8proc_ssize_t(text.size());
  while (left > 0) {
    utf8proc_int32_t cp = 0;
    utf8proc_ssize_t n = utf8proc_iterate(p, left, &cp);
    if (n <= 0) {  // an invalid byte is kept as it is
      out.push_back(char(*p));
      ++p;
      --left;
      continue;
    }
    utf8proc_uint8_t buf[4];
    utf8proc_ssize_t m = utf8proc_encode_char(utf8proc_toupper(cp), buf);
    out.append(reinterpret_cast<const char*>(buf), std::size_t(m));
    p += n;
    left -= n;
  }
  return out;
}

PicturePainter::~PicturePainter() {
  for (auto& [size, font] : titleFonts_) TTF_CloseFont(font);
  if (emojiFont_) TTF_CloseFont(emojiFont_);
  if (ttfStarted_) TTF_Quit();
}

bool PicturePainter::Open(std::string& error) {
  titleFontFile_ = FindFontFile("Roboto Condensed:style=Bold");
  const std::string emojiFile = FindFontFile("Noto Color Emoji");
  if (titleFontFile_.empty() || emojiFile.empty()) {
    error = "fonts not found through fontconfig (Roboto Condensed Bold and Noto Color Emoji; install "
            "fonts-roboto and fonts-noto-color-emoji)";
    return false;
  }
  if (TTF_Init() != 0) {
    error = std::string("SDL_ttf: ") + TTF_GetError();
    return false;
  }
  ttfStarted_ = true;
  // The colour emoji font is a bitmap font: its "size" picks one of its fixed strikes (index 0, 109 px),
  // and the glyph is scaled afterwards.
  emojiFont_ = TTF_OpenFont(emojiFile.c_str(), 0);
  if (!emojiFont_ || !TitleFont(40)) {
    error = std::string("cannot open the fonts: ") + TTF_GetError();
    return false;
  }
  return true;
}

TTF_Font* PicturePainter::TitleFont(int size) {
  auto it = titleFonts_.find(size);
  if (it != titleFonts_.end()) return it->second;
  TTF_Font* font = TTF_OpenFont(titleFontFile_.c_str(), size);
  if (font) {
    TTF_SetFontWrappedAlign(font, TTF_WRAPPED_ALIGN_CENTER);
    titleFonts_[size] = font;
  }
  return font;
}

bool PicturePainter::Paint(const PictureOrder& picture, const std::string& outPath, std::string& error) {
  const int w = picture.width, h = picture.height;
  const float side = float(std::min(w, h));
  Canvas canvas(w, h);
  PaintGradient(canvas, ToColour(picture.from), ToColour(picture.to));

  // The plate, with a soft shadow under it, carries the emoji.
  const float emojiSize = side * 0.38f;
  const float plateR = emojiSize * 0.78f;
  // Without a title (pictures that clips are made from) the plate sits in the middle, leaving the
  // bottom to the captions.
  const bool titled = !picture.title.empty();
  const float cx = w * 0.5f, cy = h * (titled ? 0.42f : 0.44f);
  PaintDisc(canvas, cx, cy + plateR * 0.14f, plateR * 1.04f, plateR * 0.98f, plateR * 0.3f, kChocolate, 0.22f);
  PaintDisc(canvas, cx, cy, plateR, plateR, 1.5f, kCream, 0.84f);
  PaintRing(canvas, cx, cy, plateR * 0.8f, std::max(1.f, plateR * 0.025f), kWhite, 0.55f);

  // A code point the emoji font lacks would be drawn as an empty box; refuse it instead.
  utf8proc_int32_t first = -1;
  utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(picture.emoji.data()), utf8proc_ssize_t(picture.emoji.size()),
                   &first);
  if (first < 0 || !TTF_GlyphIsProvided32(emojiFont_, Uint32(first))) {
    error = picture.file + ": the emoji font has no glyph for \"" + picture.emoji + "\"";
    return false;
  }
  Surface glyph = ToArgb(TTF_RenderUTF8_Blended(emojiFont_, picture.emoji.c_str(), SDL_Color{255, 255, 255, 255}));
  if (!glyph) {
    error = picture.file + ": cannot draw the emoji: " + TTF_GetError();
    return false;
  }
  const int ew = int(std::lround(emojiSize * float(glyph->w) / float(glyph->h)));
  const int eh = int(std::lround(emojiSize));
  Surface scaled(SDL_CreateRGBSurfaceWithFormat(0, ew, eh, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!scaled || SDL_SoftStretchLinear(glyph.get(), nullptr, scaled.get(), nullptr) != 0) {
    error = picture.file + ": cannot scale the emoji: " + SDL_GetError();
    return false;
  }
  canvas.Draw(scaled.get(), int(cx) - ew / 2, int(cy) - eh / 2);

  if (titled && !PaintTitle(canvas, picture, error)) return false;
  return Save(canvas, picture, outPath, error);
}

bool PicturePainter::PaintTitle(Canvas& canvas, const PictureOrder& picture, std::string& error) {
  // The title, in capitals, below the plate: as large as fits in two lines.
  const int w = picture.width, h = picture.height;
  const std::string title = Uppercase(picture.title);
  const int wrapWidth = int(w * 0.88f);
  const float maxHeight = h * 0.22f;
  Surface text;
  int size = std::max(12, int(h * 0.085f));
  for (; size >= 10; size -= 2) {
    TTF_Font* font = TitleFont(size);
    if (!font) break;
    text = ToArgb(TTF_RenderUTF8_Blended_Wrapped(font, title.c_str(), SDL_Color{255, 255, 255, 255},
                                                  Uint32(wrapWidth)));
    if (text && text->h <= maxHeight && text->w <= wrapWidth) break;
  }
  if (!text) {
    error = picture.file + ": cannot draw the title: " + TTF_GetError();
    return false;
  }
  const int tx = (w - text->w) / 2;
  const int ty = int(h * 0.845f) - text->h / 2;
  // Light text with a soft dark shadow on a dark ground, dark chocolate text on a light ground.
  const bool darkGround = canvas.MeanLuminance(tx, ty, tx + text->w, ty + text->h) < 0.62f;
  const Colour ink = darkGround ? kWhite : kChocolate;
  const Colour shade = darkGround ? kChocolate : kCream;
  const int blur = std::max(1, size / 14);
  for (int dy = -blur; dy <= blur; ++dy)
    for (int dx = -blur; dx <= blur; ++dx) canvas.DrawTinted(text.get(), tx + dx, ty + dy + blur, shade, 0.07f);
  canvas.DrawTinted(text.get(), tx, ty, ink, 1.f);
  return true;
}

bool PicturePainter::Save(const Canvas& canvas, const PictureOrder& picture, const std::string& outPath,
                          std::string& error) {
  Surface out = canvas.ToSurface();
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(outPath).parent_path(), ec);
  if (!out || IMG_SaveJPG(out.get(), outPath.c_str(), 88) != 0) {
    error = picture.file + ": cannot write " + outPath + ": " + IMG_GetError();
    return false;
  }
  return true;
}

}  // namespace ovf::tools
