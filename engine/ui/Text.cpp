/*
 * Turns a label's string and settings into a picture through a chain of caches: the parsed spans,
 * then a layout for one size, scale and colour, then a texture. Setters drop the spans, the layout
 * and the preferred sizes through Changed, and the next layout in turn marks the picture stale.
 * The preferred sizes are measured beside this chain and share only the spans with it. MeshBounds
 * stops at the layout, while PopulateMesh goes on to the picture.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/render/TextCase.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiChanges.h"

namespace engine {

// Labels start dark grey, readable on the light backgrounds they are mostly set on.
Text::Text() { color(Color::Bytes(50, 50, 50)); }

// The picture's flag is left alone, as EnsureLayout clears it together with the new layout. A
// preferred size of -1 means not measured.
void Text::Changed() {
    spansValid_ = false;
    layoutValid_ = false;
    preferredWidth_ = preferredHeight_ = -1;
    SetLayoutDirty();
}

void Text::text(std::string value) {
    if (value == text_) return;
    text_ = std::move(value);
    Changed();
}

void Text::settings(const TextSettings& s) {
    if (s == settings_) return;
    settings_ = s;
    Changed();
}

// An equal value returns before Changed, so setting the same style again costs no new layout.
#define OVF_TEXT_SETTER(name, field, type)   \
    void Text::name(type value) {            \
        if (settings_.field == value) return; \
        settings_.field = std::move(value);  \
        Changed();                           \
    }
OVF_TEXT_SETTER(fontFamily, font.family, std::string)
OVF_TEXT_SETTER(bold, font.bold, bool)
OVF_TEXT_SETTER(italic, font.italic, bool)
OVF_TEXT_SETTER(fontSize, size, float)
OVF_TEXT_SETTER(lineHeight, lineHeight, float)
OVF_TEXT_SETTER(lineSpacing, lineSpacing, float)
OVF_TEXT_SETTER(alignment, align, TextAlign)
OVF_TEXT_SETTER(wrap, wrap, bool)
OVF_TEXT_SETTER(overflow, overflow, TextOverflow)
OVF_TEXT_SETTER(richText, richText, bool)
#undef OVF_TEXT_SETTER

void Text::uppercase(bool u) {
    if (u == uppercase_) return;
    uppercase_ = u;
    Changed();
}

std::string Text::DisplayedText() const { return uppercase_ ? ToUpper(text_) : text_; }

const std::vector<RichSpan>& Text::Spans() {
    if (!spansValid_) {
        spans_ = ParseRichText(DisplayedText(), settings_.richText);
        spansValid_ = true;
    }
    return spans_;
}

float Text::MeasureScale() const {
    // Measure at the scale the text is drawn at, so that what fits when measured fits when drawn.
    RectTransform* rt = rectTransform();
    if (!rt) return 1;
    Affine m = rt->localToWorld();
    // The root of the determinant is the mean scale of both axes, whatever the rotation: scales of
    // 2 and 8 give 4.
    float s = std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
    // Written as a negation so that NaN falls back to 1 as well, like a scale close to zero.
    if (!(s > 0.01f)) return 1;
    float own = 1;
    // Multiplies the scales set on the elements themselves and stops before the rectangle that a
    // root canvas drives.
    for (const RectTransform* r = rt; r && !RootCanvas::Drives(*r); r = r->parentRect()) {
        Vector3 scale = r->localScale();
        own *= std::sqrt(std::fabs(scale.x * scale.y));
    }
    return PicturePixelScale(s, own);
}

float Text::preferredWidth() const {
    float scale = MeasureScale();
    if (preferredWidth_ < 0 || scale != measuredScale_) {
        auto* self = const_cast<Text*>(this);
        measuredScale_ = scale;
        // Both measurements share measuredScale_, so the height must be dropped when the scale is
        // renewed here, or one taken at the old scale would pass for current.
        preferredHeight_ = -1;
        // No box is given, so nothing limits the line. The result is in pixels: 300 at a scale of
        // 1.5 gives 200 units.
        preferredWidth_ = LayoutText(self->Spans(), settings_, scale, 0, 0, DefaultInlineSprite).contentWidth / scale;
    }
    return preferredWidth_;
}

float Text::preferredHeight() const {
    RectTransform* rt = rectTransform();
    float width = rt ? rt->size().x : 0;
    float scale = MeasureScale();
    if (preferredHeight_ < 0 || preferredHeightForWidth_ != width || scale != measuredScale_) {
        auto* self = const_cast<Text*>(this);
        preferredHeight_ = LayoutText(self->Spans(), settings_, scale, settings_.wrap ? width : 0, 0, DefaultInlineSprite).contentHeight / scale;
        preferredHeightForWidth_ = width;
    }
    return preferredHeight_;
}

void Text::CalculateLayoutInputHorizontal() {}
void Text::CalculateLayoutInputVertical() {}

void Text::EnsureLayout(float pixelScale, Vector2 size) {
    // The alpha is kept out of the comparison, so a fade reuses the layout and its picture.
    Color baked = color().WithAlpha(1);
    if (layoutValid_ && layoutScale_ == pixelScale && layoutSize_ == size && layoutColor_ == baked) return;
    TextSettings settings = settings_;
    settings.color = baked;
    layout_ = LayoutText(Spans(), settings, pixelScale, size.x, size.y, DefaultInlineSprite);
    layoutValid_ = true;
    pictureValid_ = false;
    layoutScale_ = pixelScale;
    layoutSize_ = size;
    layoutColor_ = baked;
    OnTextLaidOut(layout_);
}

Vector2 Text::Size() const {
    RectTransform* rt = rectTransform();
    return rt ? rt->size() : Vector2{0, 0};
}

void Text::Ensure(float pixelScale) {
    EnsureLayout(pixelScale, Size());
    if (pictureValid_) return;
    pictureValid_ = true;
    Bitmap bitmap = RasteriseText(layout_);
    ++rasterisations_;
    if (bitmap.empty()) {
        // With no picture PopulateMesh adds no quad, and the flag set above keeps this from being
        // tried again before the next layout.
        picture_.reset();
    } else if (picture_) {
        picture_->Update(bitmap.rgba.data(), bitmap.width, bitmap.height);
    } else {
        picture_ = Texture::FromBitmap(std::move(bitmap));
    }
}

const TextLayout& Text::layout() {
    // Reuses the scale last laid out at, so that asking for the counts between frames does not
    // force a new layout and picture.
    EnsureLayout(layoutValid_ ? layoutScale_ : MeasureScale(), Size());
    return layout_;
}

int Text::charactersPlaced() { return layout().charactersPlaced; }
int Text::characterCount() { return layout().characterCount; }

void Text::PopulateMesh(Mesh& mesh, const MeshContext& context) {
    Ensure(context.picturePixelScale);
    if (!picture_) return;
    mesh.texture = picture_;
    // The picture already carries the text's colour, so the tint is white and brings in only the
    // alpha.
    mesh.AddQuad(PictureQuad(rectTransform()->rect(), context.picturePixelScale), {0, 0, 1, 1}, Color{1, 1, 1, color().a});
}

// The layout counts pixels downward from the rectangle's top, while y grows upward. With yMax 50
// and a scale of 2, a layout top of 10 lands at y 45.
Rect Text::PictureQuad(const Rect& r, float s) const {
    return Rect::MinMax(r.x + layout_.left / s, r.yMax() - layout_.bottom / s, r.x + layout_.right / s, r.yMax() - layout_.top / s);
}

std::optional<Rect> Text::MeshBounds(const MeshContext& context) {
    // Laying out tells where the picture goes; drawing the picture waits until it is seen.
    EnsureLayout(context.picturePixelScale, context.rect.size());
    return PictureQuad(context.rect, context.picturePixelScale);
}

}  // namespace engine
