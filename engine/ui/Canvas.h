#pragma once

#include <optional>
#include <string>

#include "engine/render/Color.h"
#include "engine/render/Geometry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {

class RectTransform;

// A view onto the screen: canvases that name this camera are drawn into its viewport, given in
// normalised screen coordinates (0..1, origin lower left). Cameras draw in order of depth; a camera
// that clears fills its viewport with the background colour first.
class Camera : public Component {
public:
    Rect rect() const { return rect_; }
    void rect(Rect normalised);
    float depth() const { return depth_; }
    void depth(float d);
    bool clear() const { return clear_; }
    void clear(bool c);
    Color backgroundColor() const { return background_; }
    void backgroundColor(Color c);

    // The viewport in screen pixels.
    Rect pixelRect() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    Rect rect_{0, 0, 1, 1};
    float depth_ = 0;
    bool clear_ = true;
    Color background_ = Color::Black();
};

// The root of a drawn tree of UI elements. A canvas that has no canvas above it takes the viewport of
// its camera (or the whole screen without one) as its rectangle, in canvas units of 1 / scaleFactor
// pixels. Canvases are drawn in order of their camera's depth, then their sort order.
class Canvas : public Component {
public:
    int sortingOrder() const { return sortingOrder_; }
    void sortingOrder(int order);
    Handle<Camera> worldCamera() const { return camera_; }
    void worldCamera(Camera* camera);
    float scaleFactor() const { return scaleFactor_; }
    void scaleFactor(float factor);  // set by the canvas scaler; 1 without one

    bool isRootCanvas() const;
    // The camera this canvas is drawn through: its own, else the first enabled camera of the scene.
    Camera* camera() const;
    // The pixel rectangle the canvas covers.
    Rect pixelRect() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    int sortingOrder_ = 0;
    Handle<Camera> camera_;
    float scaleFactor_ = 1;
};

// Scales a root canvas with the size of its viewport: the reference resolution is the size the layout
// was designed for; matchWidthOrHeight 0 follows the width, 1 the height, in between a blend of both
// (on a logarithmic scale). ConstantPixelSize uses scaleFactor as given. The scale is applied while
// laying out; enabling the scaler applies it at once.
class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    ScaleMode uiScaleMode() const { return mode_; }
    void uiScaleMode(ScaleMode mode);
    Vector2 referenceResolution() const { return reference_; }
    void referenceResolution(Vector2 size);
    float matchWidthOrHeight() const { return match_; }
    void matchWidthOrHeight(float match);
    float scaleFactor() const { return constantScale_; }
    void scaleFactor(float factor);

    // The scale this scaler gives a viewport of that pixel size.
    float ScaleFor(Vector2 viewportPixels) const;
    void Apply();

    void OnEnable() override;
    void OnDisable() override;

private:
    ScaleMode mode_ = ScaleMode::ScaleWithScreenSize;
    Vector2 reference_{414, 736};
    float match_ = 0;
    float constantScale_ = 1;
};

// Multiplies the alpha of everything below it. Its input flags are kept for the input system.
class CanvasGroup : public Component {
public:
    float alpha() const { return alpha_; }
    void alpha(float a);
    bool interactable() const { return interactable_; }
    void interactable(bool v);
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void blocksRaycasts(bool v) { blocksRaycasts_ = v; }
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void ignoreParentGroups(bool v);
    // Between OnEnable and OnDisable: a group being disabled or destroyed no longer counts while the
    // elements below it hear of the change.
    bool inEffect() const { return inEffect_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    bool inEffect_ = false;
    float alpha_ = 1;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

// How a root canvas drives its rectangle, for RectTransform.
struct RootCanvas {
    static bool Drives(const RectTransform& rect);
    static std::optional<Affine> Transform(const RectTransform& rect);
};

}  // namespace engine
