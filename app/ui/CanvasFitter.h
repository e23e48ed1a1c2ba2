#pragma once

#include "app/ui/View.h"
#include "engine/loop/Event.h"
#include "engine/render/Geometry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Canvas.h"

namespace ovf {

// Fits a canvas's camera viewport and UI scale to the screen and its safe area, so that a layout
// designed for a range of aspect ratios (from the narrowest to the widest reference size of each
// orientation) fills any device; outside that range the viewport gets bands. Refits whenever the
// screen's pixel size changes while the canvas is active.
class CanvasFitter : public engine::Component {
  public:
    using CanvasFitterEvent = engine::Event<>;

    void Init_();
    void Show();
    void Update() override;

    int usedScreenWidth() const { return usedScreenWidth_; }
    int usedScreenHeight() const { return usedScreenHeight_; }
    engine::Vector2 canvasSize() const { return canvasSize_; }

    CanvasFitterEvent OnCanvasRefit;

    // Authored values.
    void camera(engine::Camera* camera) { camera_ = camera; }
    engine::Camera* camera() const { return camera_.get(); }
    void canvasType(CanvasType type) { canvasType_ = type; }
    CanvasType canvasType() const { return canvasType_; }
    void widestPortraitRefRes(engine::Vector2 v) { widestPortraitRefRes_ = v; }
    void narrowestPortraitRefRes(engine::Vector2 v) { narrowestPortraitRefRes_ = v; }
    void widestLandscapeRefRes(engine::Vector2 v) { widestLandscapeRefRes_ = v; }
    void narrowestLandscapeRefRes(engine::Vector2 v) { narrowestLandscapeRefRes_ = v; }
    void landscapeSizeMultiplier(float m) { landscapeSizeMultiplier_ = m > 0 ? m : 1; }

    void RefitCanvas_();
    void RefitCanvasPortrait_();
    void RefitCanvasLandscape_();

  private:
    // Applies the reference size (which stands for the whole screen) as the scaler's scale and
    // measures the canvas at it.
    void ApplyReference_(engine::Vector2 reference, engine::Rect viewport);
    engine::Rect SafeArea_() const;

    engine::Handle<engine::Camera> camera_;
    engine::Handle<engine::CanvasScaler> canvasScaler_;
    CanvasType canvasType_ = CanvasType::PORTRAIT;
    engine::Vector2 widestPortraitRefRes_{414, 736};
    engine::Vector2 narrowestPortraitRefRes_{414, 896};
    engine::Vector2 widestLandscapeRefRes_{896, 414};
    engine::Vector2 narrowestLandscapeRefRes_{736, 414};
    float landscapeSizeMultiplier_ = 1;
    int screenWidth_ = 0, screenHeight_ = 0;
    int usedScreenWidth_ = 0, usedScreenHeight_ = 0;
    engine::Vector2 canvasSize_{0, 0};
    bool initialized_ = false;
};

// One owner's subscription to a canvas fitter's refit: its HandleCanvasRefit_ runs whenever the canvas
// is fitted anew, until Unsubscribe or until the fitter goes. Subscribing again while subscribed keeps
// the first.
template <class T>
class RefitSubscription {
  public:
    void Subscribe(T* owner, CanvasFitter* fitter) {
        if (fitter_.get() != nullptr || fitter == nullptr) return;
        fitter->OnCanvasRefit.Add(owner, &T::HandleCanvasRefit_);
        fitter_ = fitter;
    }
    void Unsubscribe(T* owner) {
        if (CanvasFitter* fitter = fitter_.get()) fitter->OnCanvasRefit.Remove(owner, &T::HandleCanvasRefit_);
        fitter_ = nullptr;
    }
    CanvasFitter* fitter() const { return fitter_.get(); }

  private:
    engine::Handle<CanvasFitter> fitter_;
};

}  // namespace ovf
