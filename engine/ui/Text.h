#pragma once

#include <memory>
#include <string>

#include "engine/render/TextLayout.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"

namespace engine {

// A label: rich text laid out in the element's rectangle. Its picture is rasterised at the pixel size
// it is shown at and only again when the text, its style, the rectangle's size or that scale changes.
// The colour's alpha (and group alpha) tint the picture without redrawing it.
class Text : public Graphic, public LayoutSource {
public:
    Text();
    const std::string& text() const { return text_; }
    void text(std::string value);

    const TextSettings& settings() const { return settings_; }
    void settings(const TextSettings& s);
    const std::string& fontFamily() const { return settings_.font.family; }
    void fontFamily(std::string family);
    bool bold() const { return settings_.font.bold; }
    void bold(bool b);
    bool italic() const { return settings_.font.italic; }
    void italic(bool i);
    float fontSize() const { return settings_.size; }
    void fontSize(float size);
    float lineHeight() const { return settings_.lineHeight; }
    void lineHeight(float units);
    float lineSpacing() const { return settings_.lineSpacing; }
    void lineSpacing(float factor);
    TextAlign alignment() const { return settings_.align; }
    void alignment(TextAlign a);
    bool wrap() const { return settings_.wrap; }
    void wrap(bool w);
    TextOverflow overflow() const { return settings_.overflow; }
    void overflow(TextOverflow o);
    bool richText() const { return settings_.richText; }
    void richText(bool r);
    // Shown in capitals (headers), whatever the text's own case.
    bool uppercase() const { return uppercase_; }
    void uppercase(bool u);

    // The size the text would take: on one line per paragraph, and wrapped to the current width.
    float preferredWidth() const override;
    float preferredHeight() const override;
    float minWidth() const override { return 0; }
    float minHeight() const override { return 0; }
    float flexibleWidth() const override { return -1; }
    float flexibleHeight() const override { return -1; }
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;

    // Of the text's characters (tags left out), how many the last layout in the rectangle showed.
    int charactersPlaced();
    int characterCount();
    // The layout of the text in the current rectangle.
    const TextLayout& layout();

    void PopulateMesh(Mesh& mesh, const MeshContext& context) override;
    std::optional<Rect> MeshBounds(const MeshContext& context) override;

protected:
    // Called after every new layout of the text in its rectangle (before it is drawn).
    virtual void OnTextLaidOut(const TextLayout&) {}

private:
    std::string DisplayedText() const;
    const std::vector<RichSpan>& Spans();
    float MeasureScale() const;
    void Changed();
    Vector2 Size() const;  // of the rectangle
    void EnsureLayout(float pixelScale, Vector2 size);  // the layout for this size and scale
    void Ensure(float pixelScale);                      // and its picture, in the rectangle's size
    Rect PictureQuad(const Rect& rect, float pixelScale) const;  // where the current layout's picture goes

    std::string text_;
    TextSettings settings_;
    bool uppercase_ = false;

    // Caches: the parsed text, the unconstrained measurement, the layout in the rectangle, the picture.
    bool spansValid_ = false;
    std::vector<RichSpan> spans_;
    mutable float preferredWidth_ = -1;
    mutable float measuredScale_ = 0;
    mutable float preferredHeight_ = -1;
    mutable float preferredHeightForWidth_ = -1;
    bool layoutValid_ = false;
    bool pictureValid_ = false;  // the picture shows the current layout
    TextLayout layout_;
    float layoutScale_ = 0;
    Vector2 layoutSize_{-1, -1};
    Color layoutColor_;
    std::shared_ptr<Texture> picture_;
    int rasterisations_ = 0;

public:
    // How often the picture was drawn, for tests and benchmarks.
    int rasterisations() const { return rasterisations_; }
};

}  // namespace engine
