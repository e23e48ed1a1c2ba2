#pragma once

#include <array>
#include <cstdint>

#include "engine/render/Geometry.h"
#include "engine/scene/Component.h"

namespace engine {

enum class Axis { Horizontal = 0, Vertical = 1 };
enum class Edge { Left, Right, Top, Bottom };

// The rectangle of a UI element, placed in its parent's rectangle. Anchors (0..1 of the parent) give
// the reference the element hangs from; the pivot (0..1 of the element) is the point that
// anchoredPosition moves and that scale and rotation turn about. y grows upward, (0,0) is the lower left.
// "World" here means screen pixels, origin at the screen's lower left.
class RectTransform : public Component {
public:
    Vector2 anchorMin() const { return anchorMin_; }
    void anchorMin(Vector2 v) { Set(anchorMin_, v); }
    Vector2 anchorMax() const { return anchorMax_; }
    void anchorMax(Vector2 v) { Set(anchorMax_, v); }
    Vector2 pivot() const { return pivot_; }
    void pivot(Vector2 v) { Set(pivot_, v); }
    Vector2 anchoredPosition() const { return anchoredPosition_; }
    void anchoredPosition(Vector2 v);
    Vector2 sizeDelta() const { return sizeDelta_; }
    void sizeDelta(Vector2 v) { Set(sizeDelta_, v); }

    // Edges relative to the anchors: offsetMin is the lower-left corner's, offsetMax the upper-right's.
    Vector2 offsetMin() const;
    void offsetMin(Vector2 v);
    Vector2 offsetMax() const;
    void offsetMax(Vector2 v);

    // The pivot's position relative to the parent's pivot, in the parent's units.
    Vector3 localPosition() const;
    void localPosition(Vector3 v);
    Vector3 localScale() const { return localScale_; }
    void localScale(Vector3 v);
    float rotation() const { return rotation_; }  // degrees about the screen normal, anticlockwise
    void rotation(float degrees);

    // The element's rectangle in its own space (the pivot at the origin).
    Rect rect() const;
    Vector2 size() const { return rect().size(); }
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // Lower left, upper left, upper right, lower right, in screen pixels.
    std::array<Vector2, 4> GetWorldCorners() const;
    Rect worldRect() const;  // bounding box of the corners, screen pixels
    Affine localToWorld() const;
    Vector2 TransformPoint(Vector2 local) const { return localToWorld().Apply(local); }
    Vector2 InverseTransformPoint(Vector2 world) const { return localToWorld().Inverse().Apply(world); }
    // A point in `from`'s space expressed in `to`'s space.
    static Vector2 ConvertPoint(const RectTransform& from, const RectTransform& to, Vector2 point);

    RectTransform* parentRect() const;
    // The size of the rectangle the anchors refer to: the parent's, the screen's for a root.
    Vector2 parentSize() const;
    Affine localToParent() const;
    // The same from a known parent rectangle, for passes that walk the tree from the top.
    Rect RectIn(Vector2 parentSize) const;
    Affine LocalToParentIn(const Rect& parentRect) const;

    // Changes made by layout controllers: they do not queue the layout again.
    void SetDriven(Vector2 anchoredPosition, Vector2 sizeDelta);
    void SetDrivenSize(Axis axis, float size);
    void SetDrivenPosition(Axis axis, float position);

    void OnEnable() override;
    void OnDisable() override;

private:
    void Set(Vector2& field, Vector2 value);
    void Changed();
    // rect() and localToWorld() are asked for many times a frame, each asking its parent's: they are
    // kept until anything they may depend on changes: any rectangle, canvas, camera or the screen (the
    // UI's revision, which every setter bumps) or the tree (the scene's structure).
    struct Stamp {
        std::uint64_t ui = 0, structure = 0;
        bool operator==(const Stamp&) const = default;
    };
    Stamp Now() const;
    Rect ComputeRect() const;
    Affine ComputeLocalToWorld() const;

    Vector2 anchorMin_{0.5f, 0.5f}, anchorMax_{0.5f, 0.5f}, pivot_{0.5f, 0.5f};
    Vector2 anchoredPosition_{0, 0}, sizeDelta_{100, 100};
    Vector3 localScale_{1, 1, 1};
    float rotation_ = 0;
    mutable Stamp rectStamp_, worldStamp_;
    mutable Rect rect_;
    mutable Affine world_;
};

}  // namespace engine
