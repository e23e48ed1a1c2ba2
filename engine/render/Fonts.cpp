/*
 * Turns a family, style, pixel size and code point into a cached glyph bitmap. Face asks
 * fontconfig for the file behind a style and gives out an index into faces_; Open turns that index
 * and a size into an SDL_ttf font; GlyphFor picks a face that has the character, and Rasterise
 * draws it and trims it to its ink. These steps remember failures as well as results, so a
 * repeated request ends in a map lookup. Fontconfig's set-up may run ahead on a worker through
 * Prepare; the Fonts constructor waits for it, and the order in which the statics are destroyed
 * keeps fontconfig's shutdown last.
 */
#include "engine/render/Fonts.h"

#include <dlfcn.h>

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <future>
#include <mutex>
#include <unordered_map>

namespace engine {

namespace {

struct IconEntry {
    const char* name;
    char32_t codepoint;
};
const IconEntry kIcons[] = {
#include "IconTable.inc"
};

constexpr int kEmojiStrike = 109;  // the nominal size of Noto Color Emoji's only bitmap strike

// Packs the face from bit 48, the size from bit 32 and the code point below them. Parts cannot
// overlap while the size fits in 16 bits: face 2 at size 24 gives 2 << 48 ^ 24 << 32, and Unicode
// code points need only 21 bits.
std::uint64_t Key(int face, int size, std::uint32_t extra = 0) {
    return (static_cast<std::uint64_t>(face) << 48) ^ (static_cast<std::uint64_t>(size) << 32) ^ extra;
}

// Asks fontconfig for a family in a style; only an exact family match counts, so that a missing font
// is reported instead of silently drawn in some other face.
std::optional<std::string> Match(const FontStyle& style) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(style.family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, style.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, style.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    // Both substitutions have to run before FcFontMatch, which expects a pattern completed by the
    // configuration's rules and the defaults.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    std::optional<std::string> path;
    if (match) {
        FcChar8* file = nullptr;
        bool familyMatches = false;
        // FcFontMatch returns the nearest font it has, whatever its family, so the answer is
        // checked here. A font may carry several family names; the loop tries them until the index
        // runs out, and the comparison is case-sensitive.
        for (int i = 0;; ++i) {
            FcChar8* family = nullptr;
            if (FcPatternGetString(match, FC_FAMILY, i, &family) != FcResultMatch) break;
            if (style.family == reinterpret_cast<const char*>(family)) familyMatches = true;
        }
        // The string belongs to the match pattern, so it is copied into path before the pattern is
        // destroyed.
        if (familyMatches && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
            path = reinterpret_cast<const char*>(file);
        FcPatternDestroy(match);
    }
    return path;
}

}  // namespace

std::optional<char32_t> IconCodepoint(std::string_view name) {
    // Built once, on the first lookup. The keys only view the names in kIcons, which must
    // therefore live as long as the table; for a name listed twice, emplace keeps the first entry.
    static const auto table = [] {
        std::unordered_map<std::string_view, char32_t> map;
        for (const IconEntry& e : kIcons) map.emplace(e.name, e.codepoint);
        return map;
    }();
    auto it = table.find(name);
    if (it == table.end()) return std::nullopt;
    return it->second;
}

namespace {

// Fontconfig's caches may only go when nobody else holds them: once the in-app web view has brought
// its text layout (Pango) into the process, that one keeps them until exit.
void FinishFontconfig() {
    // RTLD_NOLOAD yields a handle only if the library is already in the process. That handle adds
    // a reference, which dlclose gives back without unloading Pango.
    if (void* pango = dlopen("libpangoft2-1.0.so.0", RTLD_LAZY | RTLD_NOLOAD)) {
        dlclose(pango);
        return;
    }
    FcFini();
}

// Fontconfig's set-up started ahead of the fonts. A run that ends without ever drawing text (an error
// at start, --print-config) still lets fontconfig's caches go at exit, as the fonts would.
struct Preparation {
    std::future<void> work;
    // Set by the Fonts constructor: from then on the Fonts destructor is the one to finish
    // fontconfig, and this one must not do it again.
    bool fontsMade = false;
    ~Preparation() {
        // Without a Prepare() there is no future to wait for, and nothing was started that needs
        // finishing here.
        if (!work.valid()) return;
        // The worker may still be inside FcInit when the program ends; the caches must not be
        // released under it.
        work.wait();
        if (!fontsMade) FinishFontconfig();
    }
};
// The Fonts constructor calls this, so the Preparation is complete before the Fonts object is and,
// statics being destroyed in reverse, outlives it. Its destructor can thus rely on fontsMade.
Preparation& Prepared() {
    static Preparation preparation;
    return preparation;
}
std::once_flag prepareOnce;

}  // namespace

void Fonts::Prepare() {
    // Fontconfig sets up its configuration once, atomically, whichever thread asks first.
    std::call_once(prepareOnce, [] { Prepared().work = std::async(std::launch::async, [] { FcInit(); }); });
}

Fonts& Fonts::Get() {
    static Fonts fonts;
    return fonts;
}

Fonts::Fonts() {
    // If another thread is inside Prepare() at this moment, call_once also waits until it has
    // stored the future, so reading work below does not race with it.
    std::call_once(prepareOnce, [] {});  // a Prepare() that comes later starts nothing
    Preparation& prepared = Prepared();
    if (prepared.work.valid()) prepared.work.wait();
    prepared.fontsMade = true;
    // Does the set-up itself when Prepare() never ran; after a finished one it finds the
    // configuration loaded and does nothing.
    FcInit();
    if (TTF_WasInit() > 0) {
        ttfReady_ = true;
    } else {
        ttfReady_ = TTF_Init() == 0;
        // SDL_ttf is shut down by the destructor only if it was started here; when someone else
        // had it running, it is left to them.
        ownsTtf_ = ttfReady_;
    }
    if (!ttfReady_) spdlog::error("SDL_ttf could not start: {}", TTF_GetError());
}

Fonts::~Fonts() {
    // The fonts close at exit, after everything that drew with them.
    glyphs_.clear();
    // Fonts must be closed while SDL_ttf is still running, hence before TTF_Quit. Sizes that
    // failed to open are kept as null and skipped.
    for (auto& [key, font] : open_)
        if (font) TTF_CloseFont(font);
    open_.clear();
    if (ownsTtf_) TTF_Quit();
    FinishFontconfig();
}

std::optional<std::string> Fonts::CheckInstalled() {
    struct Need { FontStyle style; const char* package; };
    const Need needs[] = {
        {{"Roboto", false, false}, "fonts-roboto"},
        {{"Roboto", true, false}, "fonts-roboto"},
        {{"Roboto Condensed", true, false}, "fonts-roboto"},
        {{"Noto Color Emoji", false, false}, "fonts-noto-color-emoji"},
        {{"Material Design Icons", false, false}, "fonts-materialdesignicons-webfont"},
    };
    // Face gives -1 for a missing family, and the first one missing ends the check. The lookups
    // need only fontconfig, so a missing font is reported even when SDL_ttf did not start.
    for (const Need& need : needs)
        if (Face(need.style) < 0)
            return "the font \"" + need.style.family + (need.style.bold ? " Bold" : "") +
                   "\" is not installed; install the Debian package " + need.package;
    if (!ttfReady_) return std::string("SDL_ttf could not start: ") + TTF_GetError();
    return std::nullopt;
}

std::optional<std::string> Fonts::FacePath(const FontStyle& style) {
    int face = Face(style);
    if (face < 0) return std::nullopt;
    return faces_[face].path;
}

// Ids are indices into faces_, which only grows, so an id stays good for the whole run. Styles
// that resolve to the same file share one id and with it their open fonts and glyphs. A failed
// match is remembered as -1, so a font installed later is not noticed.
int Fonts::Face(const FontStyle& style) {
    std::string key = style.family + (style.bold ? "|b" : "|") + (style.italic ? "i" : "");
    if (auto it = facesByKey_.find(key); it != facesByKey_.end()) return it->second;
    int id = -1;
    if (auto path = Match(style)) {
        auto same = std::find_if(faces_.begin(), faces_.end(), [&](const FaceInfo& f) { return f.path == *path; });
        if (same != faces_.end()) {
            id = static_cast<int>(same - faces_.begin());
        } else {
            id = static_cast<int>(faces_.size());
            faces_.push_back({*path, style.family == "Noto Color Emoji"});
        }
    }
    facesByKey_[key] = id;
    return id;
}

int Fonts::IconFace() { return Face({"Material Design Icons", false, false}); }
int Fonts::EmojiFace() { return Face({"Noto Color Emoji", false, false}); }

TTF_Font* Fonts::Open(int face, int pixelSize) {
    if (face < 0 || face >= static_cast<int>(faces_.size()) || !ttfReady_) return nullptr;
    // Whatever size is asked of the emoji face, the one strike is opened; Rasterise does the
    // scaling. Replacing the size before the key is made lets all emoji sizes share one open font.
    if (faces_[face].bitmapStrike) pixelSize = kEmojiStrike;
    pixelSize = std::clamp(pixelSize, 1, 1000);
    std::uint64_t key = Key(face, pixelSize);
    if (auto it = open_.find(key); it != open_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(faces_[face].path.c_str(), pixelSize);
    if (!font) spdlog::error("font {} could not be opened: {}", faces_[face].path, TTF_GetError());
    else TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    // A null is stored too, so a file that cannot be opened is tried and logged once per size.
    open_[key] = font;
    return font;
}

FontMetrics Fonts::Metrics(int face, int pixelSize) {
    TTF_Font* font = Open(face, pixelSize);
    // Plausible numbers keep layout going without a font: size 20 gives ascent 20, descent 5 and
    // line skip 25.
    if (!font) return {pixelSize, pixelSize / 4, pixelSize * 5 / 4};
    // SDL_ttf reports the descent as a negative offset from the baseline; FontMetrics wants it
    // positive.
    return {TTF_FontAscent(font), -TTF_FontDescent(font), TTF_FontLineSkip(font)};
}

bool Fonts::Provides(int face, int pixelSize, char32_t codepoint) {
    TTF_Font* font = Open(face, pixelSize);
    return font && TTF_GlyphIsProvided32(font, codepoint);
}

int Fonts::Kerning(int face, int pixelSize, char32_t left, char32_t right) {
    TTF_Font* font = Open(face, pixelSize);
    // Glyphs drawn from a fallback face have no kerning in this font, so such pairs get 0.
    if (!font || !TTF_GlyphIsProvided32(font, left) || !TTF_GlyphIsProvided32(font, right)) return 0;
    return TTF_GetFontKerningSizeGlyphs32(font, left, right);
}

const Glyph* Fonts::GlyphFor(int face, int pixelSize, char32_t codepoint) {
    if (face < 0) return nullptr;
    // The key names the face asked for, not the one that supplied the glyph, so the search through
    // the fallbacks is not repeated.
    std::uint64_t key = Key(face, pixelSize, codepoint);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second.get();
    // If no fallback has the character either, source stays the face asked for and whatever that
    // font renders is cached.
    int source = face;
    if (!Provides(face, pixelSize, codepoint)) {
        for (int fallback : {Face({"Roboto", false, false}), EmojiFace()})
            if (fallback >= 0 && Provides(fallback, pixelSize, codepoint)) {
                source = fallback;
                break;
            }
    }
    auto glyph = std::make_unique<Glyph>(Rasterise(source, pixelSize, codepoint));
    // The map owns each glyph through a unique_ptr, so the returned pointer survives rehashing and
    // stays valid until the Fonts object is destroyed.
    return glyphs_.emplace(key, std::move(glyph)).first->second.get();
}

Glyph Fonts::Rasterise(int face, int pixelSize, char32_t codepoint) {
    Glyph glyph;
    TTF_Font* font = Open(face, pixelSize);
    if (!font) return glyph;
    const bool color = faces_[face].bitmapStrike;
    // Rendered first, so that the glyph SDL_ttf loads for it serves the metrics too. A face without
    // colour renders its coverage into 8-bit pixels (the coverage itself, as the alpha of a blended
    // rendering would be), which needs no conversion; colour glyphs come as RGBA.
    SDL_Surface* rendered = color ? TTF_RenderGlyph32_Blended(font, codepoint, SDL_Color{255, 255, 255, 255})
                                  : TTF_RenderGlyph32_Shaded(font, codepoint, SDL_Color{255, 255, 255, 255}, SDL_Color{0, 0, 0, 0});
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    TTF_GlyphMetrics32(font, codepoint, &minx, &maxx, &miny, &maxy, &advance);
    glyph.advance = advance;
    if (!rendered) return glyph;
    SDL_Surface* surface = rendered;
    if (color) {
        surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(rendered);
        if (!surface) return glyph;
    }
    const int ascent = TTF_FontAscent(font);
    SDL_LockSurface(surface);
    const int bytesPerPixel = color ? 4 : 1;
    // Rows are stepped by pitch, not width, because SDL may pad them.
    auto row = [&](int y) { return static_cast<const std::uint8_t*>(surface->pixels) + static_cast<std::size_t>(y) * surface->pitch; };
    auto at = [&](int x, int y) { return row(y) + x * 4; };  // colour glyphs
    // The byte that tells ink from background: the only byte of an 8-bit pixel, or the alpha,
    // fourth in memory in RGBA32.
    auto coverage = [&](int x, int y) { return row(y)[x * bytesPerPixel + (color ? 3 : 0)]; };
    // The rendered surface spans the whole line height; keep only the inked box.
    int x0 = surface->w, y0 = surface->h, x1 = -1, y1 = -1;
    for (int y = 0; y < surface->h; ++y)
        for (int x = 0; x < surface->w; ++x)
            if (coverage(x, y)) {
                x0 = std::min(x0, x); x1 = std::max(x1, x);
                y0 = std::min(y0, y); y1 = std::max(y1, y);
            }
    // A glyph without ink, such as a space, leaves x1 at -1; its bitmap stays empty and only the
    // advance is of use.
    if (x1 >= x0) {
        int w = x1 - x0 + 1, h = y1 - y0 + 1;
        if (!color) {
            glyph.width = w;
            glyph.height = h;
            glyph.left = x0;
            // Row 0 of the surface lies ascent pixels above the baseline, so with ascent 20 and
            // the first ink in row 5 the top is 15.
            glyph.top = ascent - y0;
            glyph.pixels.resize(static_cast<std::size_t>(w) * h);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) glyph.pixels[static_cast<std::size_t>(y) * w + x] = coverage(x0 + x, y0 + y);
        } else {
            // Emoji come from one large strike; scale down with a box filter to the size asked for.
            float scale = static_cast<float>(pixelSize) / kEmojiStrike;
            // At least one pixel each way, so that a thin emoji does not vanish at small sizes.
            int sw = std::max(1, static_cast<int>(std::lround(w * scale)));
            int sh = std::max(1, static_cast<int>(std::lround(h * scale)));
            glyph.color = true;
            glyph.width = sw;
            glyph.height = sh;
            glyph.left = static_cast<int>(std::lround(x0 * scale));
            glyph.top = static_cast<int>(std::lround((ascent - y0) * scale * 0.92f));
            glyph.advance = static_cast<int>(std::lround(advance * scale));
            glyph.pixels.assign(static_cast<std::size_t>(sw) * sh * 4, 0);
            for (int y = 0; y < sh; ++y)
                for (int x = 0; x < sw; ++x) {
                    // The source box of one output pixel. Shrinking 100 columns to 29, pixel 0
                    // averages columns 0 to 2 and pixel 1 columns 3 to 5, without gaps. When
                    // enlarging, a box could come out empty; the max keeps one column in it, so n
                    // is never 0.
                    int fx0 = x * w / sw, fx1 = std::max(fx0 + 1, (x + 1) * w / sw);
                    int fy0 = y * h / sh, fy1 = std::max(fy0 + 1, (y + 1) * h / sh);
                    float acc[4] = {0, 0, 0, 0};
                    int n = 0;
                    for (int fy = fy0; fy < fy1; ++fy)
                        for (int fx = fx0; fx < fx1; ++fx, ++n) {
                            const std::uint8_t* p = at(x0 + fx, y0 + fy);
                            float a = p[3] / 255.0f;
                            // Colours are weighted by alpha so that transparent pixels do not
                            // darken the edges. One opaque red and one clear pixel sum to red 255
                            // and alpha 255; the result is red 255 at alpha 127, not a half-dark
                            // red.
                            acc[0] += p[0] * a; acc[1] += p[1] * a; acc[2] += p[2] * a; acc[3] += p[3];
                        }
                    std::uint8_t* out = &glyph.pixels[(static_cast<std::size_t>(y) * sw + x) * 4];
                    float alpha = acc[3] / n;
                    // Dividing by the summed alpha undoes the weighting; a fully transparent box
                    // gets 0 instead of a division by zero.
                    float norm = acc[3] > 0 ? 255.0f / acc[3] : 0.0f;
                    out[0] = static_cast<std::uint8_t>(std::min(255.0f, acc[0] * norm));
                    out[1] = static_cast<std::uint8_t>(std::min(255.0f, acc[1] * norm));
                    out[2] = static_cast<std::uint8_t>(std::min(255.0f, acc[2] * norm));
                    out[3] = static_cast<std::uint8_t>(std::min(255.0f, alpha));
                }
        }
    }
    SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);
    return glyph;
}

}  // namespace engine
