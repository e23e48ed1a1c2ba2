/*
 * Supplies the placeholder and puts delivered sprites into images. TakeIfOwn filters the pictures
 * announced to all listeners and hands a match to Show, which also sets the proportions the fitter
 * works with.
 */
#include "app/screens/Pictures.h"

#include "engine/render/Bitmap.h"
#include "engine/render/Texture.h"
#include "engine/ui/Fitters.h"
#include "engine/ui/Image.h"

namespace ovf::pictures {

// Drawn on the first call and registered by name, so later calls find the same sprite.
std::shared_ptr<engine::Sprite> PlaceholderSprite() {
    static constexpr const char* NAME = "feed:placeholder";
    if (auto found = engine::Sprites::Find(NAME)) return found;
    // A soft diagonal from cream to the divider colour, 16:11 like the cards' pictures.
    engine::Bitmap bitmap;
    bitmap.width = 32;
    bitmap.height = 22;
    bitmap.rgba.resize(static_cast<std::size_t>(bitmap.width * bitmap.height * 4));
    for (int y = 0; y < bitmap.height; ++y)
        for (int x = 0; x < bitmap.width; ++x) {
            // Runs from 0 at the first pixel to 1 at the last: (31 + 21) / (32 + 22 - 2) = 1.
            // Halfway, red is 246 - 12 * 0.5 = 240.
            const float t = static_cast<float>(x + y) / static_cast<float>(bitmap.width + bitmap.height - 2);
            std::uint8_t* p = &bitmap.rgba[static_cast<std::size_t>((y * bitmap.width + x) * 4)];
            p[0] = static_cast<std::uint8_t>(0xF6 + (0xEA - 0xF6) * t);
            p[1] = static_cast<std::uint8_t>(0xEE + (0xDF - 0xEE) * t);
            p[2] = static_cast<std::uint8_t>(0xE4 + (0xD3 - 0xE4) * t);
            p[3] = 0xFF;
        }
    auto sprite = engine::Sprite::FromTexture(engine::Texture::FromBitmap(std::move(bitmap)));
    engine::Sprites::Register(NAME, sprite);
    return sprite;
}

std::string ImageUrl(const Ref<ImageData>& image) { return image ? image->url : std::string(); }

std::string FirstImageUrl(const Recipe& recipe) {
    if (!recipe.images || recipe.images->empty()) return {};
    return ImageUrl(recipe.images->front());
}

bool TakeIfOwn(engine::Image* image, const std::string& url, const std::string& id, std::shared_ptr<engine::Sprite> sprite) {
    // Without the empty check, an image with no address would accept a picture announced with an
    // empty id.
    if (url.empty() || id != url) return false;
    Show(image, std::move(sprite));
    return true;
}

void Show(engine::Image* image, std::shared_ptr<engine::Sprite> sprite) {
    if (image == nullptr) return;
    // Taken before the move, which leaves the parameter empty.
    const engine::Sprite* shown = sprite.get();
    image->sprite(std::move(sprite));
    // A null sprite still replaces the old one, but the fitter keeps its ratio; a zero height
    // would divide by zero.
    if (shown == nullptr || shown->rect.height <= 0) return;
    if (auto* fitter = image->GetComponent<engine::AspectRatioFitter>())
        fitter->aspectRatio(shown->rect.width / shown->rect.height);
}

}  // namespace ovf::pictures
