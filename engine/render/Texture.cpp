/*
 * Keeps a picture's pixels in memory and counts their replacements, so that a reader can tell when
 * its copy is old. The picture arrives ready-made, blank, or from a worker thread whose result is
 * taken in by the first call that needs the pixels. Until then the texture answers with its
 * promised size. Update and Swap take that result in before replacing it, so a late painting can't
 * overwrite newer pixels.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <future>
#include <mutex>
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
    // Settling leaves this at 1, since nobody can have read the pixels before then.
    std::uint64_t revision = 1;
    std::uint64_t id = 0;
    // A picture being painted on a worker, the size it will have, and whether it has been taken in
    // (always, for a texture not painted on a worker).
    std::future<Bitmap> painting;
    std::once_flag settling;
    std::atomic<bool> settled{true};
    int paintedWidth = 0, paintedHeight = 0;
};

Texture::Texture() : impl_(std::make_unique<Impl>()) { impl_->id = nextTextureId.fetch_add(1); }

// A future from std::async blocks when destroyed, so dropping a texture whose painting is still
// running waits for the worker to finish.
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

std::shared_ptr<Texture> Texture::Painted(int width, int height, std::function<Bitmap()> paint, bool readable) {
    if (width <= 0 || height <= 0 || !paint) return FromBitmap(Bitmap{}, readable);
    std::shared_ptr<Texture> texture(new Texture());
    Impl& impl = *texture->impl_;
    impl.readable = readable;
    impl.paintedWidth = width;
    impl.paintedHeight = height;
    // Must be cleared before the texture is handed out, or readers would take the still empty
    // bitmap for the picture.
    impl.settled = false;
    impl.painting = std::async(std::launch::async, std::move(paint));
    return texture;
}

void Texture::Settle() const {
    Impl& impl = *impl_;
    if (impl.settled.load(std::memory_order_acquire)) return;
    // Renderers may read one texture from several threads at once (bands of one frame): the first
    // takes the picture in, the others wait for it.
    std::call_once(impl.settling, [&impl] {
        Bitmap picture;
        // get() rethrows what paint threw. Letting that out of call_once would leave the flag
        // unset, and the next reader would call get() on a future already used up.
        try {
            picture = impl.painting.get();
        } catch (...) {
            picture = Bitmap{};
        }
        const std::size_t bytes = static_cast<std::size_t>(impl.paintedWidth) * impl.paintedHeight * 4;
        // Keeps width() and height() the same before and after settling: a promised 4 × 2 picture
        // must bring 32 bytes, or 32 zeros take its place.
        if (picture.width != impl.paintedWidth || picture.height != impl.paintedHeight || picture.rgba.size() != bytes) {
            picture.width = impl.paintedWidth;
            picture.height = impl.paintedHeight;
            picture.rgba.assign(bytes, 0);
        }
        impl.bitmap = std::move(picture);
        // Set last, so that a thread which reads true with acquire also sees the finished bitmap.
        impl.settled.store(true, std::memory_order_release);
    });
}

// Before settling, another thread may be writing the bitmap, so the promised size is returned
// without waiting.
int Texture::width() const { return impl_->settled.load(std::memory_order_acquire) ? impl_->bitmap.width : impl_->paintedWidth; }
int Texture::height() const { return impl_->settled.load(std::memory_order_acquire) ? impl_->bitmap.height : impl_->paintedHeight; }
bool Texture::readable() const { return impl_->readable; }

std::span<const std::uint8_t> Texture::pixels() const {
    if (!impl_->readable) return {};
    Settle();
    // A view, not a copy: a later Update or Swap can leave it pointing at memory this texture no
    // longer holds.
    return impl_->bitmap.rgba;
}

void Texture::Update(const std::uint8_t* rgba, int width, int height) {
    Settle();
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
    // Refused ahead of Settle, so a mismatched bitmap causes no wait and no new revision.
    if (picture.rgba.size() != expected) return false;
    Settle();
    if (picture.empty()) picture = Bitmap{};
    std::swap(impl_->bitmap, picture);
    ++impl_->revision;
    return true;
}

std::uint64_t Texture::revision() const { return impl_->revision; }
std::uint64_t Texture::id() const { return impl_->id; }

std::span<const std::uint8_t> TextureAccess::Pixels(const Texture& texture) {
    texture.Settle();
    return texture.impl_->bitmap.rgba;
}

}  // namespace engine
