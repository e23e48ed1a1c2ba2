// The engine's own component types as layout files name them.
#include <filesystem>
#include <map>

#include "engine/layout/Assets.h"
#include "engine/layout/ComponentRegistry.h"
#include "engine/layout/Theme.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Fitters.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

using Sprite_ = std::shared_ptr<Sprite>;

// "ui:card", "icon:timer", or a picture file under the assets folder ("sprites/logo.png").
Sprite_ ParseSprite(const std::string& text, LoadContext&) {
    // Registered names come first, so this also finds pictures that an earlier attribute loaded
    // and registered below.
    if (auto sprite = Sprites::Find(text)) return sprite;
    // A colon marks a registered name such as "icon:timer", so a misspelt one is reported as such
    // and never tried as a file.
    if (text.find(':') != std::string::npos) throw PropertyError("unknown sprite \"" + text + "\"");
    // Two dots in a row are refused anywhere in the text, not just as a whole path part.
    if (text.find("..") != std::string::npos) throw PropertyError("sprite paths stay inside the assets folder: \"" + text + "\"");
    std::string path = Assets::Path(text);
    std::error_code ec;
    // The error_code overload keeps filesystem failures from throwing their own exception type, so
    // they too end as a PropertyError.
    if (!std::filesystem::is_regular_file(path, ec)) throw PropertyError("unknown sprite \"" + text + "\" (no such file)");
    Bitmap bitmap = LoadImageFile(path);
    if (bitmap.empty()) throw PropertyError("the picture \"" + text + "\" cannot be read");
    auto sprite = Sprite::FromTexture(Texture::FromBitmap(std::move(bitmap)));
    // Registered under the attribute's exact text, so the next use of the same text shares this
    // sprite and its texture and does not decode the file again.
    Sprites::Register(text, sprite);
    return sprite;
}

// Goes through ParseSprite, so a raw image and an ordinary image naming the same picture share one
// texture. ParseSprite returns a sprite or throws, so the result can be used without a null test.
std::shared_ptr<Texture> ParseTexture(const std::string& text, LoadContext& context) {
    return ParseSprite(text, context)->texture;
}

// The position in the list becomes the enum value: "middle-center" is the fifth name and gives 4.
// TextAlign must keep this order, row by row from the top and left to right within a row.
TextAlign ParseAlign(const std::string& text, LoadContext&) {
    return static_cast<TextAlign>(parse::Choice(text, {"upper-left", "upper-center", "upper-right", "middle-left", "middle-center",
                                                       "middle-right", "lower-left", "lower-center", "lower-right"}));
}

// Accepts one, two or four numbers. "8" is repeated by Floats into 8 8 8 8; "16 8" fails the first
// attempt and becomes 16 16 8 8; "1 2 3 4" is taken in order.
RectOffset ParsePadding(const std::string& text, LoadContext&) {
    std::vector<float> v;
    try {
        v = parse::Floats(text, 4);
    } catch (const PropertyError&) {
        // Text that is wrong in both forms, such as three numbers or a word, throws again here,
        // and that second error reaches the loader.
        v = parse::Floats(text, 2);  // horizontal, vertical
        v = {v[0], v[0], v[1], v[1]};
    }
    return {v[0], v[1], v[2], v[3]};
}

// The four numbers fill Rect in its field order. A single number is repeated, so "1" gives 1 1 1
// 1.
Rect ParseRect(const std::string& text, LoadContext&) {
    auto v = parse::Floats(text, 4);
    return {v[0], v[1], v[2], v[3]};
}

// The result points at the style the theme holds and is read again whenever a component is built
// from the parsed value, so that style must stay in place as long as the layout is in use.
const TextStyle* ParseStyle(const std::string& text, LoadContext& context) {
    const TextStyle* style = context.theme.FindStyle(text);
    if (!style) throw PropertyError("unknown text style \"" + text + "\"");
    return style;
}

// Bridges the parser's own pair type and the Vector2 that the component setters take.
Vector2 V(const parse::Vec2& v) { return {v.x, v.y}; }

// Shared by Image, RawImage and Text. Each type gets its own copy of the definitions, because the
// stored setters cast the component to T.
template <class T>
void GraphicProperties(ComponentRegistry::TypeBuilder<T>& type) {
    type.template Setter<Color>("color", parse::Colour, &T::color);
    type.template Property<bool>("raycastTarget", parse::Bool, [](T& g, const bool& v, BuildContext&) { g.raycastTarget(v); });
}

// Spacing is left out because its type differs: the line groups take one number, the grid and flow
// groups a pair.
template <class T>
void GroupProperties(ComponentRegistry::TypeBuilder<T>& type) {
    type.template Setter<RectOffset>("padding", ParsePadding, &T::padding);
    type.template Setter<TextAlign>("childAlignment", ParseAlign, &T::childAlignment);
}

// For the groups that lay children out along one line, which add a single spacing and the control
// and expand switches to the shared group properties.
template <class T>
void LineGroupProperties(ComponentRegistry::TypeBuilder<T>& type) {
    GroupProperties(type);
    type.template Setter<float>("spacing", parse::Float, &T::spacing);
    type.template Setter<bool>("childControlWidth", parse::Bool, &T::childControlWidth);
    type.template Setter<bool>("childControlHeight", parse::Bool, &T::childControlHeight);
    type.template Setter<bool>("childForceExpandWidth", parse::Bool, &T::childForceExpandWidth);
    type.template Setter<bool>("childForceExpandHeight", parse::Bool, &T::childForceExpandHeight);
}

}  // namespace

// Runs inside the registry's constructor, so everything goes through r. Attribute names and choice
// words below are the vocabulary of the layout files: renaming one breaks the files that use it.
void RegisterEngineComponents(ComponentRegistry& r) {
    r.Register<Camera>("Camera")
        .Setter<Rect>("viewport", ParseRect, &Camera::rect)
        .Setter<float>("depth", parse::Float, &Camera::depth)
        .Setter<bool>("clear", parse::Bool, &Camera::clear)
        .Setter<Color>("background", parse::Colour, &Camera::backgroundColor);

    // The camera is kept as plain text at load time, since the element it names may not exist
    // until the instance is built.
    r.Register<Canvas>("Canvas")
        .Setter<int>("sortingOrder", parse::Int, &Canvas::sortingOrder)
        .Property<std::string>("camera", parse::String, [](Canvas& c, const std::string& path, BuildContext& context) {
            // An empty path sets no camera. A path to a missing element, or to one without a
            // Camera, throws PropertyError.
            c.worldCamera(ResolveComponent<Camera>(context, path));
        });

    // The mode words are cast by position, so "scale-with-screen" gives 1. One number is enough
    // for referenceResolution: "800" means 800 by 800.
    r.Register<CanvasScaler>("CanvasScaler")
        .Property<int>("mode", [](const std::string& t, LoadContext&) { return parse::Choice(t, {"constant", "scale-with-screen"}); },
                       [](CanvasScaler& s, const int& v, BuildContext&) { s.uiScaleMode(static_cast<CanvasScaler::ScaleMode>(v)); })
        .Property<parse::Vec2>("referenceResolution", parse::Vector2,
                               [](CanvasScaler& s, const parse::Vec2& v, BuildContext&) { s.referenceResolution(V(v)); })
        .Setter<float>("match", parse::Float, &CanvasScaler::matchWidthOrHeight)
        .Setter<float>("scaleFactor", parse::Float, &CanvasScaler::scaleFactor);

    r.Register<CanvasGroup>("CanvasGroup")
        .Setter<float>("alpha", parse::Float, &CanvasGroup::alpha)
        .Setter<bool>("interactable", parse::Bool, &CanvasGroup::interactable)
        .Setter<bool>("blocksRaycasts", parse::Bool, &CanvasGroup::blocksRaycasts)
        .Setter<bool>("ignoreParentGroups", parse::Bool, &CanvasGroup::ignoreParentGroups);

    // The builder refers to an entry in the registry's map. Map entries do not move when others
    // are added, so it stays usable across the following statements.
    auto image = r.Register<Image>("Image");
    GraphicProperties(image);
    // Both word lists here follow their enums: "filled" gives type 2 and "radial360" gives fill
    // method 4. A new enum value needs its word at the same position.
    image.Setter<Sprite_>("sprite", ParseSprite, &Image::sprite)
        .Property<int>("type", [](const std::string& t, LoadContext&) { return parse::Choice(t, {"simple", "sliced", "filled"}); },
                       [](Image& i, const int& v, BuildContext&) { i.type(static_cast<Image::Type>(v)); })
        .Property<int>("fillMethod",
                       [](const std::string& t, LoadContext&) { return parse::Choice(t, {"horizontal", "vertical", "radial90", "radial180", "radial360"}); },
                       [](Image& i, const int& v, BuildContext&) { i.fillMethod(static_cast<FillMethod>(v)); })
        .Setter<int>("fillOrigin", parse::Int, &Image::fillOrigin)
        .Setter<float>("fillAmount", parse::Float, &Image::fillAmount)
        .Setter<bool>("fillClockwise", parse::Bool, &Image::fillClockwise)
        .Setter<bool>("fillCenter", parse::Bool, &Image::fillCenter)
        .Setter<bool>("preserveAspect", parse::Bool, &Image::preserveAspect)
        .Setter<float>("pixelsPerUnitMultiplier", parse::Float, &Image::pixelsPerUnitMultiplier);

    // Its texture attribute accepts the same texts as an image's sprite, both registered names and
    // picture files.
    auto raw = r.Register<RawImage>("RawImage");
    GraphicProperties(raw);
    raw.Setter<std::shared_ptr<Texture>>("texture", ParseTexture, &RawImage::texture).Setter<Rect>("uvRect", ParseRect, &RawImage::uvRect);

    // Has no attributes, but must be registered so that layout files can name it.
    r.Register<RectMask2D>("RectMask2D");
    r.Register<Mask>("Mask").Setter<bool>("showMaskGraphic", parse::Bool, &Mask::showMaskGraphic);

    auto text = r.Register<Text>("Text");
    GraphicProperties(text);
    // A style replaces all the text settings at once, so its order of -1 puts it before the other
    // attributes, which use 0. With a style of size 16 and size="20", the style sets 16 first and
    // 20 then stands; the other way round the style would undo it.
    text.Property<const TextStyle*>("style", ParseStyle, [](Text& t, const TextStyle* const& style, BuildContext&) {
            TextSettings s = style->settings;
            // A style without a colour must not change the text's own, so the current colour is
            // copied into the settings before they replace the old ones.
            if (!style->hasColor) s.color = t.color();
            t.settings(s);
            // Set from every style, even one without capitals, so "caps" can still override it
            // afterwards.
            t.uppercase(style->uppercase);
            if (style->hasColor) t.color(style->settings.color);
        }, -1)
        .Setter<std::string>("text", parse::String, &Text::text)
        .Setter<std::string>("font", parse::String, &Text::fontFamily)
        .Setter<bool>("bold", parse::Bool, &Text::bold)
        .Setter<bool>("italic", parse::Bool, &Text::italic)
        .Setter<float>("size", parse::Float, &Text::fontSize)
        .Setter<float>("lineHeight", parse::Float, &Text::lineHeight)
        .Setter<float>("lineSpacing", parse::Float, &Text::lineSpacing)
        .Setter<TextAlign>("align", ParseAlign, &Text::alignment)
        .Setter<bool>("wrap", parse::Bool, &Text::wrap)
        .Property<int>("overflow", [](const std::string& t, LoadContext&) { return parse::Choice(t, {"overflow", "truncate", "ellipsis"}); },
                       [](Text& x, const int& v, BuildContext&) { x.overflow(static_cast<TextOverflow>(v)); })
        .Setter<bool>("richText", parse::Bool, &Text::richText)
        .Setter<bool>("caps", parse::Bool, &Text::uppercase);

    // Vertical and horizontal groups take the same attributes, so a layout can switch between them
    // by changing only the component's name.
    auto vertical = r.Register<VerticalLayoutGroup>("VerticalLayoutGroup");
    LineGroupProperties(vertical);
    auto horizontal = r.Register<HorizontalLayoutGroup>("HorizontalLayoutGroup");
    LineGroupProperties(horizontal);
    // Uses only the shared group properties, then adds a spacing that is a pair: "8" means 8 both
    // ways and "8 4" gives each direction its own.
    auto grid = r.Register<GridLayoutGroup>("GridLayoutGroup");
    GroupProperties(grid);
    grid.Property<parse::Vec2>("cellSize", parse::Vector2, [](GridLayoutGroup& g, const parse::Vec2& v, BuildContext&) { g.cellSize(V(v)); })
        .Property<parse::Vec2>("spacing", parse::Vector2, [](GridLayoutGroup& g, const parse::Vec2& v, BuildContext&) { g.spacing(V(v)); })
        .Property<int>("constraint",
                       [](const std::string& t, LoadContext&) { return parse::Choice(t, {"flexible", "fixed-columns", "fixed-rows"}); },
                       [](GridLayoutGroup& g, const int& v, BuildContext&) { g.constraint(static_cast<GridLayoutGroup::Constraint>(v)); })
        .Setter<int>("constraintCount", parse::Int, &GridLayoutGroup::constraintCount);

    auto flow = r.Register<FlowLayoutGroup>("FlowLayoutGroup");
    GroupProperties(flow);
    flow.Property<parse::Vec2>("spacing", parse::Vector2, [](FlowLayoutGroup& g, const parse::Vec2& v, BuildContext&) { g.spacing(V(v)); });

    // No defaults are given here: an attribute that is left out has nothing to parse, so the
    // component keeps its own initial value.
    r.Register<LayoutElement>("LayoutElement")
        .Setter<bool>("ignoreLayout", parse::Bool, &LayoutElement::ignoreLayout)
        .Setter<float>("minWidth", parse::Float, &LayoutElement::minWidth)
        .Setter<float>("minHeight", parse::Float, &LayoutElement::minHeight)
        .Setter<float>("preferredWidth", parse::Float, &LayoutElement::preferredWidth)
        .Setter<float>("preferredHeight", parse::Float, &LayoutElement::preferredHeight)
        .Setter<float>("flexibleWidth", parse::Float, &LayoutElement::flexibleWidth)
        .Setter<float>("flexibleHeight", parse::Float, &LayoutElement::flexibleHeight)
        .Setter<int>("layoutPriority", parse::Int, &LayoutElement::layoutPriority);

    // Both axes share this parser, whose words are cast to FitMode by position: "preferred" gives
    // 2. It captures nothing, so the plus sign below can turn it into the plain function pointer
    // that Property takes.
    auto fitMode = [](const std::string& t, LoadContext&) { return parse::Choice(t, {"unconstrained", "min", "preferred"}); };
    r.Register<ContentSizeFitter>("ContentSizeFitter")
        .Property<int>("horizontalFit", +fitMode,
                       [](ContentSizeFitter& f, const int& v, BuildContext&) { f.horizontalFit(static_cast<ContentSizeFitter::FitMode>(v)); })
        .Property<int>("verticalFit", +fitMode,
                       [](ContentSizeFitter& f, const int& v, BuildContext&) { f.verticalFit(static_cast<ContentSizeFitter::FitMode>(v)); });

    // The ratio is one decimal number. "1.5" is accepted, but "16:9" is refused because reading
    // stops at the colon.
    r.Register<AspectRatioFitter>("AspectRatioFitter")
        .Property<int>("aspectMode",
                       [](const std::string& t, LoadContext&) {
                           // AspectMode must follow this order: "none" is 0 and "fit-in-parent" is
                           // 3.
                           return parse::Choice(t, {"none", "width-controls-height", "height-controls-width", "fit-in-parent", "envelope-parent"});
                       },
                       [](AspectRatioFitter& f, const int& v, BuildContext&) { f.aspectMode(static_cast<AspectRatioFitter::AspectMode>(v)); })
        .Setter<float>("aspectRatio", parse::Float, &AspectRatioFitter::aspectRatio);
}

}  // namespace engine
