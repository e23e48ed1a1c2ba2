/*
 * Fades a group of graphics together by scaling each alpha from a base recorded at collection,
 * which keeps their relative transparency. Collect comes first; both fades then run a tween whose
 * steps go through Apply.
 */
#include "app/video/GraphicsFade.h"

#include <utility>

#include "engine/tween/Tween.h"

namespace ovf {

void GraphicsFade::Collect(const std::vector<engine::Graphic*>& graphics) {
    graphics_.clear();
    baseAlphas_.clear();
    for (engine::Graphic* graphic : graphics) {
        if (graphic == nullptr) continue;
        graphics_.emplace_back(graphic);
        // A second Collect in mid-fade would take the faded alpha as the new base.
        baseAlphas_.push_back(graphic->color().a);
    }
}

void GraphicsFade::Apply(float factor) const {
    for (std::size_t i = 0; i < graphics_.size(); ++i) {
        engine::Graphic* graphic = graphics_[i].get();
        if (graphic == nullptr) continue;
        engine::Color color = graphic->color();
        color.a = baseAlphas_[i] * factor;
        graphic->color(color);
    }
}

void GraphicsFade::FadeIn(engine::Object* owner, float duration, std::function<void()> done) const {
    Apply(0.0f);
    // The callbacks hold this, so the object must stay alive while the tween runs.
    engine::Tweens::Value(owner, 0.0f, 1.0f, duration, [this](float v) { Apply(v); })
        .ease(engine::Ease::OutQuad)
        .onComplete([this, done = std::move(done)] {
            Apply(1.0f);
            if (done) done();
        });
}

void GraphicsFade::FadeOut(engine::Object* owner, float duration, std::function<void()> done) const {
    Apply(1.0f);
    // With a base alpha of 0.8, v = 0.25 gives a factor of 0.75 and an alpha of 0.6.
    engine::Tweens::Value(owner, 0.0f, 1.0f, duration, [this](float v) { Apply(1.0f - v); })
        .ease(engine::Ease::InQuad)
        .onComplete([this, done = std::move(done)] {
            Apply(0.0f);
            if (done) done();
        });
}

}  // namespace ovf
