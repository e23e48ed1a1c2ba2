#include "engine/render/Texture.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/render/TextureAccess.h"

namespace engine {

namespace {
std::atomic<std::uint64_t> nextTextureId{1};
}

struct Texture::Impl {
    Bitmap bitmap;
    bool readable = false;
    std::uint64_t revision = 1;
    std::uint64_t id = 0;
};

Texture::Texture() : impl_(std::make_unique<Impl>()) { impl_->id = nextTextureId.fetch_add(1); }

Texture::~Texture() = default;

std::shared_ptr<Texture> Texture::FromBitmap(Bitmap bitmap, bool readable) {
    std::shared_ptr<Texture> texture(new Texture());
    // A bitmap whose buffer does not match its size would make every reader overrun it; treat it as empty.
    const std::size_t expected = bitmap.empty() ? 0 : static_cast<std::size_t>(bitmap.width) * bitmap.height * 4;
    if (bitmap.empty() || bitmap.rgba.size() != expected) bitmap = Bitmap{};
    texture->impl_->bitmap = std::move(bitmap);
    texture->impl_->readable = readable;
    return texture;
}

std::shared_ptr<Texture> Texture::Create(int width, int height, bool readable) {
    Bitmap bitmap;
    if (width > 0 && height > 0) {
        bitmap.width = width;
        bitmap.height = height;
        bitmap.rgba.assign(static_cast<std::size_t>(width) * height * 4, 0);
    }
    return FromBitmap(std::move(bitmap), readable);
}

int Texture::width() const { return impl_->bitmap.width; }
int Texture::height() const { return impl_->bitmap.height; }
bool Texture::readable() const { return impl_->readable; }

std::span<const std::uint8_t> Texture::pixels() const {
    if (!impl_->readable) return {};
    return impl_->bitmap.rgba;
}

void Texture::Update(const std::uint8_t* rgba, int width, int height) {
    Bitmap& b = impl_->bitmap;
    if (width <= 0 || height <= 0) {
        b = Bitmap{};
    } else {
        const std::size_t bytes = static_cast<std::size_t>(width) * height * 4;
        b.width = width;
        b.height = height;
        b.rgba.resize(bytes);
        if (rgba) std::memcpy(b.rgba.data(), rgba, bytes);
        else std::fill(b.rgba.begin(), b.rgba.end(), std::uint8_t{0});
    }
    ++impl_->revision;
}

bool Texture::Swap(Bitmap& picture) {
    const std::size_t expected = picture.empty() ? 0 : static_cast<std::size_t>(picture.width) * picture.height * 4;
    if (picture.rgba.size() != expected) return false;
    if (picture.empty()) picture = Bitmap{};
    std::swap(impl_->bitmap, picture);
    ++impl_->revision;
    return true;
}

std::uint64_t Texture::revision() const { return impl_->revision; }
std::uint64_t Texture::id() const { return impl_->id; }

std::span<const std::uint8_t> TextureAccess::Pixels(const Texture& texture) { return texture.impl_->bitmap.rgba; }

}  // namespace engine
