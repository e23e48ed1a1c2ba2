#pragma once

#include <SDL_image.h>

#include <string>

namespace engine {

// The entry points of SDL_image that write pictures (screenshots as PNG, shared photos as JPEG and
// PNG). The library is opened the first time a picture is written, not when the program starts:
// reading pictures is ours (libpng, libjpeg), and SDL_image brings its own TIFF and WebP readers
// with it, which no start needs to load and relocate. The header only gives the types; every call
// goes through this table.
struct PictureWriters {
    decltype(&IMG_SavePNG_RW) savePng;
    decltype(&IMG_SaveJPG_RW) saveJpg;

    // Opens the library on first use (any thread; later calls return at once) and sets its PNG and
    // JPEG support up. Null, with the reason in error, when it is missing or lacks an entry point;
    // the failure is remembered.
    static const PictureWriters* Load(std::string& error);
    // Whether Load has opened it already in this process (for tests and benchmarks).
    static bool loaded();
};

}  // namespace engine
