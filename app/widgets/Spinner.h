#pragma once

#include "engine/scene/Component.h"

namespace ovf {

// Turns its element clockwise by spinningSpeed degrees every frame while it is active.
class Spinner : public engine::Component {
  public:
    float spinningSpeed() const { return spinningSpeed_; }
    void spinningSpeed(float degreesPerFrame) { spinningSpeed_ = degreesPerFrame; }

    void Update() override;

  private:
    float spinningSpeed_ = 1;
};

}  // namespace ovf
