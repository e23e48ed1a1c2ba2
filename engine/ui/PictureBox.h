#pragma once

#include "engine/render/PictureSize.h"

namespace engine {

class Image;

// The box a picture shown in `image` covers on screen, in device pixels, for decoding it no larger
// than it is drawn: the frame around the image when the image envelopes its parent (an aspect-ratio
// fitter in envelope-parent mode, the cards' and tiles' pictures), else the image's own rectangle,
// both as drawn (canvas scale and local scales included). Empty, which asks for the whole picture,
// while nothing is laid out.
PictureSize DrawnPictureSize(const Image& image);

}  // namespace engine
