/*
 * Builds the quads for sprites, plain colours, icons and raw textures, and reports the sizes they
 * would like to have. Setters store a value and mark what it affects: a new sprite or texture can
 * change the preferred size and so dirties layout, while fill and slicing settings only ask for a
 * redraw. PopulateMesh then works from the stored state, choosing texture, rectangle and texture
 * coordinates before handing the shapes to the geometry helpers. The masks here build nothing and
 * merely raise the UI revision.
 */
#include "engine/ui/Image.h"

#include <cmath>

#include "engine/ui/UiChanges.h"

namespace engine {

namespace {

// The sprite's rectangle as texture coordinates (v upward).
Rect SpriteUv(const Sprite& sprite) {
    // Without a usable texture the full range is returned, which also avoids dividing by zero.
    if (!sprite.texture || sprite.texture->width() <= 0 || sprite.texture->height() <= 0) return {0, 0, 1, 1};
    float w = static_cast<float>(sprite.texture->width()), h = static_cast<float>(sprite.texture->height());
    return {sprite.rect.x / w, sprite.rect.y / h, sprite.rect.width / w, sprite.rect.height / h};
}

}  // namespace

void Image::sprite(std::shared_ptr<Sprite> s) {
    if (s == sprite_) return;
    sprite_ = std::move(s);
    SetLayoutDirty();
}
void Image::type(Type t) {
    if (t == type_) return;
    type_ = t;
    SetVerticesDirty();
}
void Image::preserveAspect(bool v) {
    preserveAspect_ = v;
    SetVerticesDirty();
}
void Image::fillCenter(bool v) {
    fillCenter_ = v;
    SetVerticesDirty();
}
void Image::fillMethod(FillMethod m) {
    fill_.method = m;
    SetVerticesDirty();
}
void Image::fillOrigin(int o) {
    fill_.origin = o;
    SetVerticesDirty();
}
void Image::fillAmount(float a) {
    // Clamped before the comparison, so going from 1.5 to 2 counts as no change and causes no
    // redraw.
    a = std::clamp(a, 0.0f, 1.0f);
    if (a == fill_.amount) return;
    fill_.amount = a;
    SetVerticesDirty();
}
void Image::fillClockwise(bool c) {
    fill_.clockwise = c;
    SetVerticesDirty();
}
void Image::pixelsPerUnitMultiplier(float m) {
    // The multiplier ends up in a divisor, so zero, negative and NaN values fall back to 1.
    ppuMultiplier_ = m > 0 ? m : 1;
    SetVerticesDirty();
}

// The multiplier is left out here, so changing it needs no new layout.
float Image::preferredWidth() const {
    if (!sprite_) return 0;
    return sprite_->rect.width / sprite_->pixelsPerUnit;
}
float Image::preferredHeight() const {
    if (!sprite_) return 0;
    return sprite_->rect.height / sprite_->pixelsPerUnit;
}

void Image::SetNativeSize() {
    RectTransform* rect = rectTransform();
    if (!rect || !sprite_) return;
    // Bringing the anchors together makes sizeDelta the size itself instead of a difference from
    // the parent's size.
    rect->anchorMax(rect->anchorMin());
    rect->sizeDelta({preferredWidth(), preferredHeight()});
}

namespace {
// A picture with room for its shadow reaches outside the rectangle by that room.
Rect WithShadowRoom(const Rect& r, const Sprite& s, float ppu) {
    // Outsets are in sprite pixels: 8 pixels at 2 pixels per unit widen that side by 4 units.
    return Rect::MinMax(r.x - s.outset.left / ppu, r.y - s.outset.bottom / ppu, r.xMax() + s.outset.right / ppu,
                        r.yMax() + s.outset.top / ppu);
}
}  // namespace

std::optional<Rect> Image::MeshBounds(const MeshContext& context) {
    const Rect& r = context.rect;
    // Icons and plain colours stay inside the rectangle; aspect keeping only shrinks the picture.
    if (!sprite_ || sprite_->icon) return r;
    // Must use the same scale as PopulateMesh. Bounds smaller than the real mesh could let a mask
    // drop a graphic that is still partly visible.
    return WithShadowRoom(r, *sprite_, sprite_->pixelsPerUnit * ppuMultiplier_);
}

void Image::PopulateMesh(Mesh& mesh, const MeshContext& context) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    Rect r = rt->rect();
    Color c = color();
    if (!sprite_) {
        mesh.texture = nullptr;
        // With no sprite there are no borders to slice, so Sliced draws the same plain quad as
        // Simple.
        if (type_ == Type::Filled) geometry::AddFilled(mesh, r, {0, 0, 1, 1}, fill_, c);
        else mesh.AddQuad(r, {0, 0, 1, 1}, c);
        return;
    }
    const Sprite& s = *sprite_;
    if (s.icon) {
        // Icons are drawn from the font at the size they cover on the screen, so they stay sharp.
        float side = std::min(r.width, r.height);
        // A side of 24 units at picture scale 2 asks for a 48 pixel icon. The minimum of 1 covers
        // empty rectangles, and the stepped scale keeps an animation from requesting a new size
        // each frame.
        int pixels = std::max(1, static_cast<int>(std::lround(side * context.picturePixelScale)));
        mesh.texture = Sprites::IconTexture(*s.icon, pixels);
        // The pivot shares out the spare room: in 100 by 40 with pivot 0.5, the 40 unit square
        // starts 30 units from the left.
        Rect square{r.x + (r.width - side) * rt->pivot().x, r.y + (r.height - side) * rt->pivot().y, side, side};
        if (type_ == Type::Filled) geometry::AddFilled(mesh, square, {0, 0, 1, 1}, fill_, c);
        else mesh.AddQuad(square, {0, 0, 1, 1}, c);
        return;
    }
    mesh.texture = s.texture;
    Rect uv = SpriteUv(s);
    float ppu = s.pixelsPerUnit * ppuMultiplier_;
    Rect drawn = WithShadowRoom(r, s, ppu);
    switch (type_) {
    case Type::Simple:
        // The height check guards the division that yields the aspect.
        if (preserveAspect_ && s.rect.height > 0) drawn = geometry::PreserveAspect(drawn, s.rect.width / s.rect.height, rt->pivot());
        mesh.AddQuad(drawn, uv, c);
        break;
    case Type::Sliced: {
        if (!s.hasBorder()) {
            mesh.AddQuad(drawn, uv, c);
            break;
        }
        float tw = s.texture ? static_cast<float>(s.texture->width()) : 1, th = s.texture ? static_cast<float>(s.texture->height()) : 1;
        // The same borders are needed in two measures, local units for positions and texture
        // fractions for coordinates. A 20 pixel border at ppu 2 on a 200 pixel wide texture is 10
        // units and 0.1.
        Borders units{s.border.left / ppu, s.border.bottom / ppu, s.border.right / ppu, s.border.top / ppu};
        Borders uvBorder{s.border.left / tw, s.border.bottom / th, s.border.right / tw, s.border.top / th};
        geometry::AddSliced(mesh, drawn, uv, units, uvBorder, c, fillCenter_);
        break;
    }
    case Type::Filled:
        if (preserveAspect_ && s.rect.height > 0) drawn = geometry::PreserveAspect(drawn, s.rect.width / s.rect.height, rt->pivot());
        geometry::AddFilled(mesh, drawn, uv, fill_, c);
        break;
    }
}

void RawImage::texture(std::shared_ptr<Texture> t) {
    if (t == texture_) return;
    texture_ = std::move(t);
    SetLayoutDirty();
}
void RawImage::uvRect(Rect r) {
    if (r == uvRect_) return;
    uvRect_ = r;
    SetVerticesDirty();
}
void RawImage::SetNativeSize() {
    RectTransform* rect = rectTransform();
    if (!rect || !texture_) return;
    rect->anchorMax(rect->anchorMin());
    // The preferred size counts only the part shown: a 1920 pixel wide texture with a uvRect width
    // of 0.5 gives 960 units.
    rect->sizeDelta({preferredWidth(), preferredHeight()});
}
// The id goes above the low 40 bits, which are left to the revision, so swapping in another
// texture at the same revision still changes the result.
std::uint64_t RawImage::contentRevision() const { return texture_ ? texture_->revision() ^ (texture_->id() << 40) : 0; }

void RawImage::PopulateMesh(Mesh& mesh, const MeshContext&) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    mesh.texture = texture_;  // without a texture the rectangle shows its plain colour
    mesh.AddQuad(rt->rect(), uvRect_, color());
}

// Clipping alters what is drawn but no sizes, so layout is not marked. Mask inherits both
// handlers.
void RectMask2D::OnEnable() { ui::MarkChanged(); }
void RectMask2D::OnDisable() { ui::MarkChanged(); }
void Mask::showMaskGraphic(bool v) {
    showMaskGraphic_ = v;
    ui::MarkChanged();
}

}  // namespace engine
