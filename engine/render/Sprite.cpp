/*
 * Turns names into pictures: a lookup goes to the registry first, and on a miss builds either an
 * icon sprite, which holds a codepoint and no texture, or a rounded rectangle computed pixel by
 * pixel from a distance function. Icons become textures later, once a pixel size is known, and
 * either kind can be resampled into a glyph that stands in a line of text. The registry and the
 * two caches are function-local statics used without a lock, so their callers must share one
 * thread. The rectangle painter touches none of them, which lets it run on a worker.
 */
#include "engine/render/Sprite.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>

#include "engine/render/Fonts.h"
#include "engine/render/TextLayout.h"
#include "engine/render/TextureAccess.h"

namespace engine {

namespace {

// The transparent comparator std::less<> lets Find search with a string_view without building a
// string. Being a function-local static, the map exists from the first call, whatever the order of
// static initialisation.
std::map<std::string, std::shared_ptr<Sprite>, std::less<>>& Registry() {
    static std::map<std::string, std::shared_ptr<Sprite>, std::less<>> registry;
    return registry;
}

// Signed distance from a point to a rounded rectangle centred at the origin (negative inside).
float RoundedDistance(float px, float py, float halfW, float halfH, float radius) {
    // qx and qy measure how far the point lies beyond the centres of the corner circles. With half
    // sizes 37 and radius 36, the point (37, 0) has qx = 36 and qy = -1, so the result is 36 + 0 -
    // 36 = 0, exactly on the edge.
    float qx = std::fabs(px) - (halfW - radius), qy = std::fabs(py) - (halfH - radius);
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

std::shared_ptr<Sprite> EngineSprite(std::string_view name) {
    RoundedRectStyle style;
    // The values follow the field order of RoundedRectStyle: radius, outline, shadow blur, shadow
    // offset, shadow alpha, pixels per unit.
    if (name == "ui:card") style = {12, 0, 10, 2, 0.10f, 3};
    else if (name == "ui:rounded") style = {12, 0, 0, 0, 0, 3};
    else if (name == "ui:round8") style = {8, 0, 0, 0, 0, 3};
    else if (name == "ui:button") style = {22, 0, 0, 0, 0, 3};
    else if (name == "ui:button-outline" || name == "ui:pill-outline") style = {22, 2, 0, 0, 0, 3};
    else if (name == "ui:circle") style = {24, 0, 0, 0, 0, 3};
    // A ring a twelfth of its width thick, drawn whole (not sliced): a progress indicator's track and arc.
    else if (name == "ui:ring") style = {24, 4, 0, 0, 0, 3};
    else if (name == "ui:shadow") style = {24, 0, 8, 3, 0.22f, 3};
    else if (name == "ui:popup") style = {16, 0, 16, 4, 0.18f, 3};
    else return nullptr;
    // Layout files name these while they load; the pictures are painted meanwhile, off the main thread.
    auto sprite = MakeRoundedRectSprite(style, true);
    sprite->name = std::string(name);
    return sprite;
}

}  // namespace

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture> texture, float pixelsPerUnit) {
    auto sprite = std::make_shared<Sprite>();
    // The size has to be read before the texture is moved away below; without a texture the rect
    // keeps its default.
    if (texture) sprite->rect = {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    sprite->texture = std::move(texture);
    sprite->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 1;
    return sprite;
}

// A registered sprite wins over a built-in of the same name. A name that yields nothing is not
// stored, so it can still be registered later.
std::shared_ptr<Sprite> Sprites::Find(std::string_view name) {
    auto& registry = Registry();
    if (auto it = registry.find(name); it != registry.end()) return it->second;
    std::shared_ptr<Sprite> sprite;
    if (name.starts_with("icon:")) {
        auto codepoint = IconCodepoint(name.substr(5));
        if (!codepoint) return nullptr;
        sprite = std::make_shared<Sprite>();
        sprite->icon = codepoint;
        sprite->rect = {0, 0, 24, 24};
        sprite->pivot = {0.5f, 0.5f};
        sprite->name = std::string(name);
    } else {
        sprite = EngineSprite(name);
    }
    if (sprite) registry.emplace(std::string(name), sprite);
    return sprite;
}

// Replaces an earlier entry; whoever holds the old sprite keeps it. A sprite registered under
// several names keeps the first as its own.
void Sprites::Register(const std::string& name, std::shared_ptr<Sprite> sprite) {
    if (sprite && sprite->name.empty()) sprite->name = name;
    Registry()[name] = std::move(sprite);
}

std::shared_ptr<Texture> Sprites::IconTexture(char32_t codepoint, int pixelSize) {
    static std::unordered_map<std::uint64_t, std::shared_ptr<Texture>> cache;
    // The upper limit also keeps the size within the low 16 bits of the key: codepoint 0xF0001 at
    // 24 pixels gives 0xF00010018.
    pixelSize = std::clamp(pixelSize, 1, 512);
    std::uint64_t key = (static_cast<std::uint64_t>(codepoint) << 16) | static_cast<std::uint64_t>(pixelSize);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    Fonts& fonts = Fonts::Get();
    // The icon font's glyphs fill a square em; centre the inked box in a square picture of that size.
    const Glyph* glyph = fonts.GlyphFor(fonts.IconFace(), pixelSize, codepoint);
    Bitmap bitmap;
    bitmap.width = bitmap.height = pixelSize;
    bitmap.rgba.assign(static_cast<std::size_t>(pixelSize) * pixelSize * 4, 0);
    // A missing or coloured glyph leaves the picture fully transparent, and that picture is cached
    // like the others.
    if (glyph && !glyph->color) {
        FontMetrics m = fonts.Metrics(fonts.IconFace(), pixelSize);
        int ox = (pixelSize - glyph->advance) / 2 + glyph->left;
        // The line box is centred and the glyph hung from its baseline. At size 24 with ascent 20,
        // descent 4 and glyph top 18, oy = 0 + (20 - 18) = 2.
        int oy = (pixelSize - (m.ascent + m.descent)) / 2 + (m.ascent - glyph->top);
        for (int y = 0; y < glyph->height; ++y)
            for (int x = 0; x < glyph->width; ++x) {
                int tx = ox + x, ty = oy + y;
                if (tx < 0 || ty < 0 || tx >= pixelSize || ty >= pixelSize) continue;
                std::uint8_t* d = &bitmap.rgba[(static_cast<std::size_t>(ty) * pixelSize + tx) * 4];
                d[0] = d[1] = d[2] = 255;
                d[3] = glyph->pixels[static_cast<std::size_t>(y) * glyph->width + x];
            }
    }
    auto texture = Texture::FromBitmap(std::move(bitmap));
    // Icons that grow and shrink in animations leave pictures nobody draws any more.
    if (cache.size() > 256)
        for (auto it = cache.begin(); it != cache.end();) it = it->second.use_count() == 1 ? cache.erase(it) : std::next(it);
    // The sweep above drops only textures with a use count of 1, held by the cache alone, so the
    // cache can exceed 256 while more are in use.
    cache.emplace(key, texture);
    return texture;
}

namespace {

// The picture's square: the corners plus a stretchable middle, and room for the shadow around it.
struct RoundedRectSize {
    int margin = 0, inner = 0, size = 0;
};
// In texture pixels. For "ui:card" (radius 12, blur 10, offset 2, scale 3) the margin is 30 + 6 =
// 36, inner is 36 * 2 + 2 = 74 and size is 146. The 2 extra pixels are the middle that stretches.
RoundedRectSize SizeOf(const RoundedRectStyle& style) {
    const float ppu = style.pixelsPerUnit;
    const float blur = style.shadowBlur * ppu;
    RoundedRectSize out;
    out.margin = static_cast<int>(std::ceil(blur > 0 ? blur + std::fabs(style.shadowOffsetY * ppu) : 0));
    out.inner = static_cast<int>(std::ceil(style.radius * ppu)) * 2 + 2;
    out.size = out.inner + out.margin * 2;
    return out;
}

Bitmap PaintRoundedRect(const RoundedRectStyle& style) {
    const float ppu = style.pixelsPerUnit;
    const float radius = style.radius * ppu;
    const float blur = style.shadowBlur * ppu;
    const float offset = style.shadowOffsetY * ppu;
    const int size = SizeOf(style).size;
    const float half = SizeOf(style).inner * 0.5f;
    Bitmap bitmap;
    bitmap.width = bitmap.height = size;
    bitmap.rgba.assign(static_cast<std::size_t>(size) * size * 4, 0);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float px = x + 0.5f - size * 0.5f, py = y + 0.5f - size * 0.5f;  // py grows downward
            float d = RoundedDistance(px, py, half, half, radius);
            // A ramp one pixel wide smooths the edge: full at d = -0.5, half at 0, none at 0.5.
            float fill = std::clamp(0.5f - d, 0.0f, 1.0f);
            // The ring's inner edge gets the same ramp: an outline of 2 at scale 3 is half covered
            // at d = -6.
            if (style.outline > 0) fill = std::min(fill, std::clamp(d + style.outline * ppu + 0.5f, 0.0f, 1.0f));
            float shadow = 0;
            if (blur > 0) {
                float ds = RoundedDistance(px, py - offset, half, half, radius);
                // The fade starts a quarter of the blur inside the shadow's edge and ends three
                // quarters outside. With a blur of 30 that is 7.5 pixels in and 22.5 out, which
                // fits the margin even after the offset.
                float t = std::clamp(1.0f - (ds + blur * 0.25f) / blur, 0.0f, 1.0f);
                shadow = style.shadowAlpha * t * t * (3 - 2 * t);
            }
            // White shape over a dark brown shadow.
            float a = fill + shadow * (1 - fill);
            std::uint8_t* p = &bitmap.rgba[(static_cast<std::size_t>(y) * size + x) * 4];
            // Transparent texels keep the colour next to them, so that filtering at the edge does
            // not darken it.
            float white = a > 0 ? fill / a : (blur > 0 ? 0.0f : 1.0f);
            // The colour is not multiplied by alpha. With fill 0.5 and shadow 0.08, a = 0.54 and
            // white = 0.926, so red comes to about 240.
            p[0] = RoundChannel(255 * white + 58 * (1 - white));
            p[1] = RoundChannel(255 * white + 42 * (1 - white));
            p[2] = RoundChannel(255 * white + 34 * (1 - white));
            p[3] = RoundChannel(255 * a);
        }
    return bitmap;
}

}  // namespace

std::shared_ptr<Sprite> MakeRoundedRectSprite(const RoundedRectStyle& style, bool inBackground) {
    const RoundedRectSize size = SizeOf(style);
    // The style is captured by value because the painting may run after the caller's style is
    // gone. Size and painter both rely on SizeOf, so the announced and painted dimensions agree.
    auto texture = inBackground ? Texture::Painted(size.size, size.size, [style] { return PaintRoundedRect(style); })
                                : Texture::FromBitmap(PaintRoundedRect(style));
    auto sprite = Sprite::FromTexture(std::move(texture), style.pixelsPerUnit);
    // The border spans shadow margin and corner, so neither is stretched: 36 + 36 = 72 for
    // "ui:card", leaving 2 of 146 pixels between.
    float b = static_cast<float>(size.margin) + std::ceil(style.radius * style.pixelsPerUnit);
    sprite->border = {b, b, b, b};
    float m = static_cast<float>(size.margin);
    sprite->outset = {m, m, m, m};
    return sprite;
}

// The cache owns the glyph and never erases it, so the pointer stays valid. The first answer for a
// name and size is kept, null included; a sprite must be registered before text first asks for it.
const Glyph* DefaultInlineSprite(std::string_view name, int pixelSize) {
    static std::unordered_map<std::string, std::unique_ptr<Glyph>> cache;
    std::string key = std::string(name) + "@" + std::to_string(pixelSize);
    if (auto it = cache.find(key); it != cache.end()) return it->second.get();
    auto sprite = Sprites::Find(name);
    std::unique_ptr<Glyph> glyph;
    if (sprite) {
        // Inline sprites stand on the baseline and are about as tall as capitals with descenders.
        int height = std::max(1, static_cast<int>(std::lround(pixelSize * 1.15f)));
        Fonts& fonts = Fonts::Get();
        FontMetrics m = fonts.Metrics(fonts.Face({}), pixelSize);
        glyph = std::make_unique<Glyph>();
        if (sprite->icon) {
            auto texture = Sprites::IconTexture(*sprite->icon, height);
            auto px = TextureAccess::Pixels(*texture);
            glyph->width = glyph->height = height;
            glyph->pixels.resize(static_cast<std::size_t>(height) * height);
            for (std::size_t i = 0; i < glyph->pixels.size(); ++i) glyph->pixels[i] = px[i * 4 + 3];
        } else if (sprite->texture && sprite->rect.height > 0) {
            int width = std::max(1, static_cast<int>(std::lround(height * sprite->rect.width / sprite->rect.height)));
            auto px = TextureAccess::Pixels(*sprite->texture);
            int tw = sprite->texture->width(), th = sprite->texture->height();
            // A colour glyph stores four bytes per pixel, where the icon branch stores one byte of
            // coverage.
            glyph->color = true;
            glyph->width = width;
            glyph->height = height;
            glyph->pixels.resize(static_cast<std::size_t>(width) * height * 4);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) {
                    int sx = std::clamp(static_cast<int>(sprite->rect.x + (x + 0.5f) * sprite->rect.width / width), 0, tw - 1);
                    // The sprite's rect counts from the bottom while pixel rows run from the top,
                    // hence the flip. For a whole texture 146 high drawn 23 high, row 0 gives 145
                    // - 142 = 3.
                    int sy = std::clamp(th - 1 - static_cast<int>(sprite->rect.y + (height - y - 0.5f) * sprite->rect.height / height), 0, th - 1);
                    std::copy_n(&px[(static_cast<std::size_t>(sy) * tw + sx) * 4], 4, &glyph->pixels[(static_cast<std::size_t>(y) * width + x) * 4]);
                }
        }
        glyph->left = std::max(1, pixelSize / 12);
        glyph->advance = glyph->width + 2 * glyph->left;
        // The picture reaches half the descent below the baseline: height 28 with descent 6 gives
        // top 25, so 3 rows hang under it.
        glyph->top = glyph->height - m.descent / 2;
    }
    // Taken before the move below empties the unique_ptr; the glyph's address does not change.
    const Glyph* result = glyph.get();
    cache.emplace(key, std::move(glyph));
    return result;
}

}  // namespace engine
