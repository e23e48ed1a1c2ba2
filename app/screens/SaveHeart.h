#pragma once

namespace engine {
class Element;
}

namespace ovf {

// The heart on cards and tiles: filled when the recipe is saved, an outline when not. The heart
// element's own image takes the face.
class SaveHeart {
  public:
    static void Show(engine::Element* heart, bool saved);
};

}  // namespace ovf
