#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/render/Geometry.h"
#include "engine/render/Texture.h"

namespace engine {

// A part of a texture that images draw: its rectangle in texture pixels (origin at the texture's lower
// left), a pivot (0..1, lower left by default), nine-slice borders in texture pixels and the number of
// texture pixels per canvas unit. `outset` is room around the shape that the picture keeps for a soft
// shadow: an image draws it outside its own rectangle, so the rectangle stays the shape's own.
struct Sprite {
    std::shared_ptr<Texture> texture;
    Rect rect;
    Vector2 pivot{0, 0};
    Borders border;
    Borders outset;
    float pixelsPerUnit = 1;
    std::string name;
    std::optional<char32_t> icon;  // an icon glyph, drawn from the font at the size it is shown

    bool hasBorder() const { return border.left > 0 || border.right > 0 || border.top > 0 || border.bottom > 0; }

    // The whole texture, pivot at the lower-left corner.
    static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture> texture, float pixelsPerUnit = 1);
};

// Named sprites the engine provides or the app registers: "ui:card", "ui:button", "ui:button-outline",
// "ui:rounded", "ui:round8", "ui:circle", "ui:pill-outline", "ui:shadow" are drawn by the engine;
// "icon:NAME" is a Material Design Icons glyph. Main thread only.
class Sprites {
public:
    static std::shared_ptr<Sprite> Find(std::string_view name);
    static void Register(const std::string& name, std::shared_ptr<Sprite> sprite);
    // The icon at a pixel size, as a white picture tinted by whoever draws it.
    static std::shared_ptr<Texture> IconTexture(char32_t codepoint, int pixelSize);
};

// A rounded rectangle of white with an optional soft shadow below it, as a nine-slice sprite.
// All sizes are in canvas units; the picture is drawn at `pixelsPerUnit` so that it stays sharp.
struct RoundedRectStyle {
    float radius = 12;
    float outline = 0;        // > 0: only a ring of this width
    float shadowBlur = 0;     // 0: no shadow
    float shadowOffsetY = 0;  // downward
    float shadowAlpha = 0.0f;
    float pixelsPerUnit = 3;
};
// `inBackground`: painted on a worker thread (Texture::Painted), the sprite there at once.
std::shared_ptr<Sprite> MakeRoundedRectSprite(const RoundedRectStyle& style, bool inBackground = false);

}  // namespace engine
