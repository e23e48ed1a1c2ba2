#pragma once

#include <functional>
#include <vector>

#include "engine/scene/Handle.h"
#include "engine/ui/Graphic.h"

namespace ovf {

// The graphics an overlay or panel fades together, with their alphas as designed (read once, when the
// graphics are collected). Only alphas change; the fades run as tweens bound to their owner.
class GraphicsFade {
  public:
    // Records each graphic's current alpha as its base; missing graphics are left out.
    void Collect(const std::vector<engine::Graphic*>& graphics);
    // alpha = base alpha x factor, for every graphic.
    void Apply(float factor) const;
    // From 0 to the base alphas over `duration` (ease-out quad), then `done`.
    void FadeIn(engine::Object* owner, float duration, std::function<void()> done) const;
    // From the base alphas to 0 over `duration` (ease-in quad), then `done`.
    void FadeOut(engine::Object* owner, float duration, std::function<void()> done) const;

  private:
    std::vector<engine::Handle<engine::Graphic>> graphics_;
    std::vector<float> baseAlphas_;
};

}  // namespace ovf
