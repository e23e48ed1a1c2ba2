#pragma once

#include "engine/ui/Layout.h"

namespace engine {

// Sizes its own element to what its layout sources ask for (a text's preferred size, a group's total).
class ContentSizeFitter : public Component, public LayoutController {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    FitMode horizontalFit() const { return horizontal_; }
    void horizontalFit(FitMode m) { Set(horizontal_, m); }
    FitMode verticalFit() const { return vertical_; }
    void verticalFit(FitMode m) { Set(vertical_, m); }

    void SetLayoutHorizontal() override { Fit(Axis::Horizontal); }
    void SetLayoutVertical() override { Fit(Axis::Vertical); }
    bool isGroup() const override { return false; }
    void OnEnable() override { SetDirty(); }
    void OnDisable() override { SetDirty(); }

private:
    void Set(FitMode& field, FitMode value) {
        if (field == value) return;
        field = value;
        SetDirty();
    }
    void SetDirty();
    void Fit(Axis axis);
    FitMode horizontal_ = FitMode::Unconstrained;
    FitMode vertical_ = FitMode::Unconstrained;
};

// Keeps its element at an aspect ratio (width ÷ height): the width sets the height, the height sets
// the width, or the element fits inside or covers its parent, centred.
class AspectRatioFitter : public Component, public LayoutController {
public:
    enum class AspectMode { None, WidthControlsHeight, HeightControlsWidth, FitInParent, EnvelopeParent };

    AspectMode aspectMode() const { return mode_; }
    void aspectMode(AspectMode m);
    float aspectRatio() const { return ratio_; }
    void aspectRatio(float r);

    void SetLayoutHorizontal() override {}
    void SetLayoutVertical() override { Apply(); }
    bool isGroup() const override { return false; }
    void OnEnable() override { SetDirty(); }
    void OnDisable() override { SetDirty(); }

    void Apply();

private:
    void SetDirty();
    AspectMode mode_ = AspectMode::None;
    float ratio_ = 1;
};

}  // namespace engine
