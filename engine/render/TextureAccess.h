#pragma once

#include <cstdint>
#include <span>

#include "engine/render/Texture.h"

namespace engine {

// The renderers' way to the pixels of every texture, readable or not: a texture that is not readable
// still has to be drawn.
class TextureAccess {
public:
    static std::span<const std::uint8_t> Pixels(const Texture& texture);
};

}  // namespace engine
