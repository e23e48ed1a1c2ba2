#pragma once

#include <memory>
#include <string>

#include "engine/render/Bitmap.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class RawImage;
class Texture;
}  // namespace engine

namespace ovf {

// The programme's photo frames, drawn by the app itself in the palette's colours: bunting, a cake
// stand, flour dust, a tent roof and eighteen more (PHOTO_FRAME_DESIGNS, ids "01" to "22"). Each is
// a transparent picture whose decoration keeps to the edges, so the photo under it stays the subject.
// Designs are laid out in a box 100 units high and as wide as the picture's aspect asks, so a frame
// keeps its look on any screen and in the small previews of the frame buttons.
inline constexpr int PHOTO_FRAME_DESIGNS = 22;
// The design's picture at this pixel size; an unknown id gives a clear picture.
engine::Bitmap DrawPhotoFrame(const std::string& frameID, int pixelWidth, int pixelHeight);

// Shows a frame design in the element's raw image, drawn at the pixel size the element covers on
// screen, and drawn again when that size changes (a turn of the device, another screen).
class PhotoFrameArtwork : public engine::Component {
  public:
    const std::string& design() const { return design_; }
    void design(std::string frameID) { design_ = std::move(frameID); drawnWidth_ = drawnHeight_ = 0; }

    void OnEnable() override;
    void LateUpdate() override;

  private:
    void Draw_();

    std::string design_;
    int drawnWidth_ = 0, drawnHeight_ = 0;
};

}  // namespace ovf
