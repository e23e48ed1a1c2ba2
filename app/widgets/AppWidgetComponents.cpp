/*
 * Connects layout files to the app's widget classes: for each component name it registers the
 * class, how a property's text is parsed and how the value reaches the widget being built. A value
 * takes two steps, a parser that turns text into a typed value and a function that stores it or
 * calls the widget with it. The parsers defined here work without any element; whatever must be
 * found among elements, such as a button's extra graphics, waits for the second step, which has
 * the BuildContext.
 */
#include "app/widgets/AppWidgetComponents.h"

#include <sstream>

#include "app/widgets/ContextMenu.h"
#include "app/widgets/MultiTargetButton.h"
#include "app/widgets/RecipeImageHolder.h"
#include "app/widgets/SaveRecipeButton.h"
#include "app/widgets/ScrollRectItem.h"
#include "app/widgets/ScrollRectOcclusion.h"
#include "app/widgets/SliderToggle.h"
#include "app/widgets/Spinner.h"
#include "app/widgets/TextTruncatedReplace.h"
#include "engine/layout/ComponentRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace ovf {

namespace {

using engine::BuildContext;
using engine::LoadContext;
namespace parse = engine::parse;

// An element named by a path below the component's own element, else below the instance's root.
engine::Element* ResolvePath(BuildContext& context, const std::string& path) {
    // An empty path names nothing, while "." names the component's own element.
    if (path.empty()) return nullptr;
    if (path == ".") return &context.element;
    // The component's own subtree comes first, so "Icon" means the button's own icon even when
    // another element of the instance has that name. The result is null when neither search finds
    // the path.
    if (engine::Element* own = context.element.Find(path)) return own;
    return context.instanceRoot.Find(path);
}

// An unknown name throws instead of giving null: a null sprite would be stored quietly, and
// SaveRecipeButton::Init would then put its default heart in its place.
std::shared_ptr<engine::Sprite> ParseSprite(const std::string& text, LoadContext&) {
    auto sprite = engine::Sprites::Find(text);
    if (!sprite) throw engine::PropertyError("unknown sprite \"" + text + "\"");
    return sprite;
}

// "Icon|Label"
std::vector<std::string> ParsePaths(const std::string& text, LoadContext&) {
    std::vector<std::string> paths;
    std::stringstream in(text);
    // Empty parts are dropped, so "Icon||Label|" gives "Icon" and "Label", and an empty text gives
    // an empty list.
    for (std::string part; std::getline(in, part, '|');)
        if (!part.empty()) paths.push_back(part);
    return paths;
}

}  // namespace

void RegisterAppWidgetComponents() {
    engine::ComponentRegistry& r = engine::ComponentRegistry::Get();
    r.Register<ScrollRectItem>("ScrollRectItem");
    r.Register<ScrollRectOcclusion>("ScrollRectOcclusion")
        .Property<bool>("InitByUser", parse::Bool,
                        [](ScrollRectOcclusion& o, const bool& v, BuildContext&) { o.InitByUser = v; });
    // isOn: the state to show at first (the authored layout is "on"), as Show(isOn) sets it.
    r.Register<SliderToggle>("SliderToggle").Property<bool>("isOn", parse::Bool, [](SliderToggle& t, const bool& v, BuildContext&) {
        t.Show(v);
    });
    r.RegisterDerived<MultiTargetButton, engine::Button>("MultiTargetButton", "Button")
        .Property<std::vector<std::string>>(
            "additionalTargetGraphics", ParsePaths,
            [](MultiTargetButton& b, const std::vector<std::string>& paths, BuildContext& context) {
                // Paths are resolved one by one and appended. One that finds no element, or an
                // element without a Graphic, is skipped without an error.
                for (const std::string& path : paths)
                    if (engine::Element* found = ResolvePath(context, path))
                        if (auto* graphic = found->GetComponent<engine::Graphic>())
                            b.additionalTargetGraphics.emplace_back(graphic);
            },
            1);
    r.RegisterDerived<TextTruncatedReplace, engine::Text>("TextTruncatedReplace", "Text");
    r.Register<ContextMenu>("ContextMenu");
    r.Register<Spinner>("Spinner").Setter<float>("spinningSpeed", parse::Float, &Spinner::spinningSpeed);
    r.Register<RecipeImageHolder>("RecipeImageHolder");
    r.Register<SaveRecipeButton>("SaveRecipeButton")
        .Property<std::shared_ptr<engine::Sprite>>(
            "normalSprite", ParseSprite,
            [](SaveRecipeButton& b, const std::shared_ptr<engine::Sprite>& s, BuildContext&) {
                // Only stores the sprite; the image changes at the next DisplayAsSelected. A
                // sprite set here is kept by Init, which fills in just the empty ones.
                b.normalSprite = s;
            })
        .Property<std::shared_ptr<engine::Sprite>>(
            "selectedSprite", ParseSprite,
            [](SaveRecipeButton& b, const std::shared_ptr<engine::Sprite>& s, BuildContext&) {
                b.selectedSprite = s;
            })
        // How the heart looks before a card binds it (the gallery shows both faces this way).
        .Property<bool>(
            "selected", parse::Bool,
            [](SaveRecipeButton& b, const bool& v, BuildContext&) { b.DisplayAsSelected(v); }, 1);
    // The handler is registered apart from the component above, under the component's name and the
    // method's name.
    engine::Handlers::Register<SliderToggle>("SliderToggle", "HandleToggled", &SliderToggle::HandleToggled);
}

}  // namespace ovf
