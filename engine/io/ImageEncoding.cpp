/*
 * Turns RGBA pixels into JPEG or PNG bytes in memory. The public overloads take pixels and size
 * out of a Bitmap or Texture, and Encode does the shared work: it checks the size, loads the
 * writers, wraps the pixels in an SDL surface and lets the chosen writer fill a vector through a
 * custom stream. A failure at one of these steps is logged and ends in an empty vector.
 */
#include "engine/io/ImageEncoding.h"

#include <SDL.h>

#include <algorithm>

#include "engine/io/Log.h"
#include "engine/render/PictureWriters.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

// An SDL stream that appends everything written to it to a byte vector.
SDL_RWops* VectorWriter(std::vector<std::uint8_t>& out) {
    // The stream keeps a bare pointer to the vector, so the vector must outlive it; Encode closes
    // the stream before it returns.
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &out;
    rw->hidden.unknown.data2 = nullptr;
    rw->size = [](SDL_RWops* self) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::vector<std::uint8_t>*>(self->hidden.unknown.data1)->size());
    };
    rw->seek = [](SDL_RWops* self, Sint64 offset, int whence) -> Sint64 {
        // Encoders only ask where they are; the position is always the end.
        auto size = static_cast<Sint64>(static_cast<std::vector<std::uint8_t>*>(self->hidden.unknown.data1)->size());
        // After 300 written bytes a zero offset from the current position gives 300; a seek from
        // the start gives -1, since bytes can only be appended.
        if (offset == 0 && (whence == RW_SEEK_CUR || whence == RW_SEEK_END)) return size;
        return -1;
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
        auto* bytes = static_cast<std::vector<std::uint8_t>*>(self->hidden.unknown.data1);
        const auto* begin = static_cast<const std::uint8_t*>(data);
        // SDL counts in items: 10 items of 4 bytes append 40 bytes and report 10.
        bytes->insert(bytes->end(), begin, begin + size * count);
        return count;
    };
    rw->close = [](SDL_RWops* self) -> int {
        SDL_FreeRW(self);
        return 0;
    };
    return rw;
}

// Save is called with the writers' table, the surface and the stream.
template <class Save>
std::vector<std::uint8_t> Encode(std::span<const std::uint8_t> rgba, int width, int height, const char* kind, Save save) {
    std::vector<std::uint8_t> out;
    // Widening width first keeps the product from overflowing int. A 2 x 2 picture needs 16 bytes;
    // a longer span passes and its tail is not used.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) {
        log::Warn("No {} made: the picture is empty", kind);
        return out;
    }
    std::string error;
    const PictureWriters* writers = PictureWriters::Load(error);
    if (writers == nullptr) {
        log::Warn("No {} made: {}", kind, error);
        return out;
    }
    // The surface borrows the pixels without copying them, so rgba must stay alive until
    // SDL_FreeSurface, which leaves them in place.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba.data()), width, height, 32,
                                                              width * 4, SDL_PIXELFORMAT_RGBA32);
    SDL_RWops* rw = surface ? VectorWriter(out) : nullptr;
    int result = rw ? save(*writers, surface, rw) : -1;
    // The writers are passed 0 so that SDL_image leaves the stream open; closing it is the job of
    // this line.
    if (rw) SDL_RWclose(rw);
    if (surface) SDL_FreeSurface(surface);
    if (result != 0) {
        log::Warn("No {} made: {}", kind, SDL_GetError());
        // A writer can fail after appending some bytes, which must not be returned as a picture.
        out.clear();
    }
    return out;
}

std::vector<std::uint8_t> Jpeg(std::span<const std::uint8_t> rgba, int width, int height, int quality) {
    int q = std::clamp(quality, 1, 100);
    return Encode(rgba, width, height, "JPEG",
                  [q](const PictureWriters& w, SDL_Surface* s, SDL_RWops* rw) { return w.saveJpg(s, rw, 0, q); });
}

std::vector<std::uint8_t> Png(std::span<const std::uint8_t> rgba, int width, int height) {
    return Encode(rgba, width, height, "PNG", [](const PictureWriters& w, SDL_Surface* s, SDL_RWops* rw) { return w.savePng(s, rw, 0); });
}

}  // namespace

// Acts on the calling thread's storage only, so the ending thread has to call it itself.
void ReleaseImageCodecThreadState() { SDL_TLSCleanup(); }

std::vector<std::uint8_t> EncodeJpeg(const Bitmap& bitmap, int quality) {
    return Jpeg(bitmap.rgba, bitmap.width, bitmap.height, quality);
}

std::vector<std::uint8_t> EncodePng(const Bitmap& bitmap) { return Png(bitmap.rgba, bitmap.width, bitmap.height); }

std::vector<std::uint8_t> EncodeJpeg(const Texture& texture, int quality) {
    return Jpeg(texture.pixels(), texture.width(), texture.height(), quality);
}

std::vector<std::uint8_t> EncodePng(const Texture& texture) { return Png(texture.pixels(), texture.width(), texture.height()); }

}  // namespace engine
