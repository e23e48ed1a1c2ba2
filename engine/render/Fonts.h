#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace engine {

struct FontStyle {
    std::string family = "Roboto";
    bool bold = false;
    bool italic = false;
    friend bool operator==(const FontStyle&, const FontStyle&) = default;
};

// One rasterised glyph. The bitmap's top-left corner sits `left` pixels right of the pen and `top`
// pixels above the baseline. Colour glyphs (emoji) carry RGBA, the others coverage only.
struct Glyph {
    int left = 0, top = 0, width = 0, height = 0;
    int advance = 0;
    bool color = false;
    std::vector<std::uint8_t> pixels;  // width*height coverage bytes, or width*height*4 RGBA bytes
};

struct FontMetrics {
    int ascent = 0;   // pixels above the baseline
    int descent = 0;  // pixels below the baseline (positive)
    int lineSkip = 0;
};

// Fonts found through fontconfig and opened with SDL_ttf, with a cache of rasterised glyphs per face,
// pixel size and code point. Faces that lack a character fall back to Roboto, then to Noto Color Emoji.
// Main thread only.
class Fonts {
public:
    static Fonts& Get();
    // Starts fontconfig's set-up (reading its configuration and the installed fonts, the costliest
    // part of the first text drawn) on a worker thread, so that the first Get() waits only for what
    // is left of it. Any thread, any number of times; only the first call does anything.
    static void Prepare();

    // Checks that the fonts the app draws with are installed; the message names the package to install.
    // Empty when everything is there.
    std::optional<std::string> CheckInstalled();

    // A face id for a family and style; -1 when fontconfig knows no such family.
    int Face(const FontStyle& style);
    int IconFace();
    int EmojiFace();
    std::optional<std::string> FacePath(const FontStyle& style);

    FontMetrics Metrics(int face, int pixelSize);
    // The glyph for a code point, from the face or its fallbacks; never null for a valid face.
    const Glyph* GlyphFor(int face, int pixelSize, char32_t codepoint);
    int Kerning(int face, int pixelSize, char32_t left, char32_t right);

    // Glyph count kept, for tests and benchmarks.
    std::size_t cachedGlyphs() const { return glyphs_.size(); }

    ~Fonts();

private:
    Fonts();
    struct FaceInfo {
        std::string path;
        bool bitmapStrike = false;  // colour emoji come in one size and are scaled
    };
    TTF_Font* Open(int face, int pixelSize);
    bool Provides(int face, int pixelSize, char32_t codepoint);
    Glyph Rasterise(int face, int pixelSize, char32_t codepoint);

    std::vector<FaceInfo> faces_;
    std::map<std::string, int> facesByKey_;
    std::unordered_map<std::uint64_t, TTF_Font*> open_;
    std::unordered_map<std::uint64_t, std::unique_ptr<Glyph>> glyphs_;
    bool ttfReady_ = false;
    bool ownsTtf_ = false;
};

// Material Design Icons glyph for an icon name ("timer", "heart-outline").
std::optional<char32_t> IconCodepoint(std::string_view name);

}  // namespace engine
