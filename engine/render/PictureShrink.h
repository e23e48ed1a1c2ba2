#pragma once

#include "engine/render/Bitmap.h"
#include "engine/render/PictureSize.h"

namespace engine {

// Makes a decoded picture smaller by the largest whole factor that keeps it covering `wanted`: each
// new pixel is the mean of the block of pixels it stands for (the last row and column of blocks may be
// narrower), the colours weighted by their coverage so that transparent pixels lend no colour to their
// neighbours. A picture that a factor of 2 would already take below `wanted` is left as it is.
void ShrinkToCover(Bitmap& picture, PictureSize wanted);

}  // namespace engine
