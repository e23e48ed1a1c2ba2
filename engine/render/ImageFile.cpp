/*
 * Turns encoded bytes or a file into a Bitmap or Texture, and a Bitmap into a PNG file. The
 * loading paths meet in Decode, which reads the header, checks the limits and only then picks a
 * decoder; its reason for failing travels back in a string that the bitmap loaders log. The
 * texture loaders build on those, so they return null without logging again.
 */
#include "engine/render/ImageFile.h"

#include <SDL.h>
#include <spdlog/spdlog.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "engine/render/PictureDecoders.h"
#include "engine/render/PictureHeader.h"
#include "engine/render/PictureWriters.h"

namespace engine {

namespace {

// The header first: a picture above the limits is refused before a byte is allocated for it.
Bitmap Decode(std::span<const std::uint8_t> bytes, PictureSize wanted, std::string& error) {
    Bitmap out;
    auto header = ReadPictureHeader(bytes);
    if (!header) {
        error = "not a PNG or JPEG picture";
        return out;
    }
    error = CheckPictureLimits(*header, CurrentPictureLimits());
    if (!error.empty()) return out;
    // The header goes along because the decoder compares the stream's own size with it, so the
    // limits just checked hold for what is decoded.
    if (header->format == PictureFormat::Png) DecodePng(bytes, *header, wanted, out, error);
    else DecodeJpeg(bytes, *header, wanted, out, error);
    return out;
}

}  // namespace

Bitmap DecodeImage(std::span<const std::uint8_t> bytes, PictureSize wanted) {
    std::string error;
    Bitmap out = Decode(bytes, wanted, error);
    if (out.empty()) spdlog::warn("picture could not be decoded: {}", error);
    return out;
}

Bitmap LoadImageFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::vector<std::uint8_t> bytes;
    if (file) bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    // Reading through istreambuf_iterator leaves the stream's state flags alone, so reaching the
    // end does not make `file` false here; false still means the opening failed.
    std::string error = file ? "" : "cannot be opened";
    Bitmap out;
    if (file) out = Decode(bytes, {}, error);
    if (out.empty()) spdlog::warn("picture {} could not be read: {}", path, error);
    return out;
}

bool SavePng(const Bitmap& bitmap, const std::string& path) {
    if (bitmap.empty()) return false;
    std::string error;
    const PictureWriters* writers = PictureWriters::Load(error);
    if (writers == nullptr) {
        spdlog::error("screenshot {} could not be written: {}", path, error);
        return false;
    }
    // The surface borrows the bitmap's pixels without copying, so the bitmap must outlive it, and
    // freeing the surface leaves them alone. RGBA32 names the byte order in memory, whatever the
    // machine's endianness.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(bitmap.rgba.data()), bitmap.width,
                                                              bitmap.height, 32, bitmap.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return false;
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "wb");
    // The 1 hands `file` to the writer, which closes it, so it is not closed here. A file that did
    // not open counts as a failed write.
    const int rc = file ? writers->savePng(surface, file, 1) : -1;
    SDL_FreeSurface(surface);
    if (rc != 0) spdlog::error("screenshot {} could not be written: {}", path, SDL_GetError());
    return rc == 0;
}

std::shared_ptr<Texture> LoadTexture(const std::string& path, bool readable) {
    Bitmap bitmap = LoadImageFile(path);
    if (bitmap.empty()) return nullptr;
    return Texture::FromBitmap(std::move(bitmap), readable);
}

std::shared_ptr<Texture> DecodeTexture(std::span<const std::uint8_t> bytes, bool readable) {
    Bitmap bitmap = DecodeImage(bytes);
    if (bitmap.empty()) return nullptr;
    return Texture::FromBitmap(std::move(bitmap), readable);
}

}  // namespace engine
