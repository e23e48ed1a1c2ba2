#pragma once

#include <memory>

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ImageGeometry.h"
#include "engine/ui/Layout.h"

namespace engine {

// A sprite, or a plain colour without one, drawn simple, nine-sliced or filled. Its preferred size is
// the sprite's size in units.
class Image : public Graphic, public LayoutSource {
public:
    enum class Type { Simple, Sliced, Filled };

    std::shared_ptr<Sprite> sprite() const { return sprite_; }
    void sprite(std::shared_ptr<Sprite> s);
    Type type() const { return type_; }
    void type(Type t);
    bool preserveAspect() const { return preserveAspect_; }
    void preserveAspect(bool v);
    bool fillCenter() const { return fillCenter_; }
    void fillCenter(bool v);
    FillMethod fillMethod() const { return fill_.method; }
    void fillMethod(FillMethod m);
    int fillOrigin() const { return fill_.origin; }
    void fillOrigin(int o);
    float fillAmount() const { return fill_.amount; }
    void fillAmount(float a);
    bool fillClockwise() const { return fill_.clockwise; }
    void fillClockwise(bool c);
    // Units per sprite unit for sliced borders: 2 makes corners twice as large.
    float pixelsPerUnitMultiplier() const { return ppuMultiplier_; }
    void pixelsPerUnitMultiplier(float m);

    // Sizes the element to the sprite's own size in units.
    void SetNativeSize();

    void PopulateMesh(Mesh& mesh, const MeshContext& context) override;
    std::optional<Rect> MeshBounds(const MeshContext& context) override;
    float preferredWidth() const override;
    float preferredHeight() const override;
    float flexibleWidth() const override { return -1; }
    float flexibleHeight() const override { return -1; }
    float minWidth() const override { return -1; }
    float minHeight() const override { return -1; }

private:
    std::shared_ptr<Sprite> sprite_;
    Type type_ = Type::Simple;
    bool preserveAspect_ = false;
    bool fillCenter_ = true;
    FillSettings fill_;
    float ppuMultiplier_ = 1;
};

// A texture drawn whole or in part (uvRect, 0..1 with v upward). Video frames come through it.
class RawImage : public Graphic, public LayoutSource {
public:
    std::shared_ptr<Texture> texture() const { return texture_; }
    void texture(std::shared_ptr<Texture> t);
    Rect uvRect() const { return uvRect_; }
    void uvRect(Rect r);
    void SetNativeSize();

    void PopulateMesh(Mesh& mesh, const MeshContext& context) override;
    std::uint64_t contentRevision() const override;
    float preferredWidth() const override { return texture_ ? texture_->width() * uvRect_.width : 0; }
    float preferredHeight() const override { return texture_ ? texture_->height() * uvRect_.height : 0; }
    float minWidth() const override { return -1; }
    float minHeight() const override { return -1; }
    float flexibleWidth() const override { return -1; }
    float flexibleHeight() const override { return -1; }

private:
    std::shared_ptr<Texture> texture_;
    Rect uvRect_{0, 0, 1, 1};
};

// Children are drawn only inside this element's rectangle. Mask draws its own graphic unless
// showMaskGraphic is off; RectMask2D has none.
class RectMask2D : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;
};

class Mask : public RectMask2D {
public:
    bool showMaskGraphic() const { return showMaskGraphic_; }
    void showMaskGraphic(bool v);

private:
    bool showMaskGraphic_ = true;
};

}  // namespace engine
