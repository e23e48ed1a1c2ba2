#include "engine/render/PictureWriters.h"

#include <dlfcn.h>

#include <atomic>
#include <mutex>

namespace engine {
namespace {

std::once_flag opened;
std::atomic<bool> isLoaded{false};
PictureWriters table{};
std::string failure;

// The library of SDL 2's generation, whose calls the header describes.
constexpr const char* LIBRARY_NAME = "libSDL2_image-2.0.so.0";

template <class F>
bool Resolve(void* library, const char* name, F& slot) {
    slot = reinterpret_cast<F>(dlsym(library, name));
    if (slot == nullptr) failure = std::string("The picture writer library lacks ") + name;
    return slot != nullptr;
}

void Open() {
    const std::string name = LIBRARY_NAME;
    // Kept open for the rest of the run, as any thread may write a picture at any time.
    void* library = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        const char* reason = dlerror();
        failure = "The picture writer library " + name + " could not be opened" + (reason ? std::string(": ") + reason : "");
        return;
    }
    PictureWriters t{};
    decltype(&IMG_Init) init = nullptr;
    const bool complete = Resolve(library, "IMG_Init", init) && Resolve(library, "IMG_SavePNG_RW", t.savePng) &&
                          Resolve(library, "IMG_SaveJPG_RW", t.saveJpg);
    if (!complete) {
        dlclose(library);
        return;
    }
    // The JPEG writer works only once its support is set up; PNG is asked for alike.
    init(IMG_INIT_PNG | IMG_INIT_JPG);
    table = t;
    isLoaded.store(true, std::memory_order_release);
}

}  // namespace

const PictureWriters* PictureWriters::Load(std::string& error) {
    std::call_once(opened, Open);
    if (!isLoaded.load(std::memory_order_acquire)) {
        error = failure;
        return nullptr;
    }
    return &table;
}

bool PictureWriters::loaded() { return isLoaded.load(std::memory_order_acquire); }

}  // namespace engine
