/*
 * Binds the names used in layout files to the setters and events of the widget classes. Register
 * opens a type builder for each component, and the templates above it add the properties that
 * several widgets share. Each property pairs a parser, which turns the attribute text into a
 * value, with a function that applies this value to the component. Properties that name another
 * element are resolved through the BuildContext when they are applied, and handler names are bound
 * to events in the same way. RegisterWidgetComponents runs all this once, together with the
 * handler of the gallery.
 */
#include "engine/widgets/WidgetComponents.h"

#include <cstdlib>
#include <sstream>

#include "engine/layout/ComponentRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Dropdown.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/ScrollRect.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/SnapScroll.h"
#include "engine/widgets/Toggle.h"

namespace engine {

namespace {

// A name that Sprites does not know throws a PropertyError, so a misspelt sprite stops the parse
// and never arrives as a null pointer.
std::shared_ptr<Sprite> ParseNamedSprite(const std::string& text, LoadContext&) {
    auto sprite = Sprites::Find(text);
    if (!sprite) throw PropertyError("unknown sprite \"" + text + "\"");
    return sprite;
}

// "A|B|C"
std::vector<std::string> ParseOptions(const std::string& text, LoadContext&) {
    // Empty parts in the middle are kept but a trailing separator adds nothing: "A||C" gives three
    // options with an empty second one, "A|B|" gives two, and an empty text gives none.
    std::vector<std::string> out;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, '|')) out.push_back(part);
    return out;
}

template <class T>
using Builder = ComponentRegistry::TypeBuilder<T>;

// Adds the properties shared by the widgets built on Selectable. T is the concrete widget, so the
// setters are called on its own type and the builder can go on with that widget's own properties
// afterwards.
template <class T>
void SelectableProperties(Builder<T>& b) {
    // The builder's type depends on T, so member templates called on it need the word "template"
    // in front; without it the compiler reads the "<" as a comparison.
    b.template Setter<bool>("interactable", parse::Bool, &T::interactable)
        .template Property<int>(
            "transition",
            [](const std::string& t, LoadContext&) {
                // The int from Choice is cast straight to Selectable::Transition, so this list and
                // that enum have to change together.
                return parse::Choice(t, {"none", "color-tint", "sprite-swap"});
            },
            [](T& s, const int& v, BuildContext&) { s.transition(static_cast<Selectable::Transition>(v)); })
        .template Property<std::string>(
            "targetGraphic", parse::String,
            [](T& s, const std::string& p, BuildContext& c) {
                s.targetGraphic(ResolveComponent<Graphic>(c, p));
            },
            1);
    using Field = Color ColorBlock::*;
    // Pairs each property name with a pointer to the ColorBlock member it sets. A further colour
    // needs just one more row here.
    const std::pair<const char*, Field> colors[] = {{"normalColor", &ColorBlock::normalColor},
                                                    {"highlightedColor", &ColorBlock::highlightedColor},
                                                    {"pressedColor", &ColorBlock::pressedColor},
                                                    {"selectedColor", &ColorBlock::selectedColor},
                                                    {"disabledColor", &ColorBlock::disabledColor}};
    // The lambda outlives this loop, so it holds its own copy of the member pointer. The form
    // "field = field" is used because C++17 does not let a lambda capture a structured binding by
    // its plain name.
    for (auto [name, field] : colors)
        b.template Property<Color>(
            name, parse::Colour,
            [field = field](T& s, const Color& v, BuildContext&) {
                // The widget takes a whole ColorBlock, so the current one is read, one member is
                // changed and the block is stored again. Setting normalColor and then pressedColor
                // therefore keeps both; starting from a fresh block would reset the first.
                ColorBlock block = s.colors();
                block.*field = v;
                s.colors(block);
            },
            2);
    b.template Property<float>(
         "colorMultiplier", parse::Float,
         [](T& s, const float& v, BuildContext&) {
             // Same read, change and store as for the colours, so the multiplier leaves them as
             // they are.
             ColorBlock k = s.colors();
             k.colorMultiplier = v;
             s.colors(k);
         },
         2)
        .template Property<float>(
            "fadeDuration", parse::Float,
            [](T& s, const float& v, BuildContext&) {
                ColorBlock k = s.colors();
                k.fadeDuration = v;
                s.colors(k);
            },
            2);
    using SpriteField = std::shared_ptr<Sprite> SpriteState::*;
    // The same table scheme for the sprites, with SpriteState as the block that is read, changed
    // in one member and stored.
    const std::pair<const char*, SpriteField> sprites[] = {
        {"highlightedSprite", &SpriteState::highlightedSprite},
        {"pressedSprite", &SpriteState::pressedSprite},
        {"selectedSprite", &SpriteState::selectedSprite},
        {"disabledSprite", &SpriteState::disabledSprite}};
    for (auto [name, field] : sprites)
        b.template Property<std::shared_ptr<Sprite>>(
            name, ParseNamedSprite,
            [field = field](T& s, const std::shared_ptr<Sprite>& v, BuildContext&) {
                SpriteState state = s.spriteState();
                state.*field = v;
                s.spriteState(state);
            },
            2);
}

// A handler property whose event passes arguments the handler does not take.
template <class T, class... Args>
void EventHandler(Builder<T>& b, const char* name, Event<Args...> T::*event) {
    // Args are deduced from the event, so one template serves events with no arguments, such as a
    // click, and events that carry a value.
    b.template Property<parse::HandlerName>(
        name, parse::Handler,
        [event](T& t, const parse::HandlerName& h, BuildContext& c) {
            // The name is bound once, against the element being built, when the property is
            // applied. The small lambda takes whatever the event passes, drops it and calls the
            // bound handler.
            auto call = parse::Bind(h, c.element);
            (t.*event).Add([call](Args...) { call(); });
        },
        3);
}

// Adds the scrolling properties for ScrollRect and for SnapScroll, which derives from it, so both
// accept the same names in a layout.
template <class T>
void ScrollProperties(Builder<T>& b) {
    b.template Property<std::string>("content", parse::String,
                                     [](T& s, const std::string& p, BuildContext& c) {
                                         s.content(ResolveComponent<RectTransform>(c, p));
                                     })
        .template Property<std::string>("viewport", parse::String,
                                        [](T& s, const std::string& p, BuildContext& c) {
                                            s.viewport(ResolveComponent<RectTransform>(c, p));
                                        })
        .template Setter<bool>("horizontal", parse::Bool, &T::horizontal)
        .template Setter<bool>("vertical", parse::Bool, &T::vertical)
        .template Property<int>(
            "movementType",
            [](const std::string& t, LoadContext&) {
                // These words follow the order of ScrollRect::MovementType, to which the int is
                // cast below.
                return parse::Choice(t, {"unrestricted", "elastic", "clamped"});
            },
            [](T& s, const int& v, BuildContext&) {
                s.movementType(static_cast<ScrollRect::MovementType>(v));
            })
        .template Setter<float>("elasticity", parse::Float, &T::elasticity)
        .template Setter<bool>("inertia", parse::Bool, &T::inertia)
        .template Setter<float>("decelerationRate", parse::Float, &T::decelerationRate)
        .template Setter<float>("scrollSensitivity", parse::Float, &T::scrollSensitivity);
    // The member belongs to ScrollRect, so its pointer has that class in its type. For SnapScroll
    // the compiler would deduce two different types for T, one from the builder and one from the
    // event; the cast to a member of T settles it.
    EventHandler(b, "onValueChanged", static_cast<Event<Vector2> T::*>(&ScrollRect::onValueChanged));
}

void Register() {
    ComponentRegistry& r = ComponentRegistry::Get();

    auto button = r.Register<Button>("Button");
    SelectableProperties(button);
    EventHandler(button, "onClick", &Button::onClick);

    auto toggle = r.Register<Toggle>("Toggle");
    SelectableProperties(toggle);
    // The state from a layout is set silently, so building a screen does not raise onValueChanged.
    // The silent route also passes by the rule that a group must keep one toggle on.
    toggle.Setter<bool>("isOn", parse::Bool, &Toggle::SetIsOnWithoutNotify)
        .Property<std::string>("graphic", parse::String,
                               [](Toggle& t, const std::string& p, BuildContext& c) {
                                   t.graphic(ResolveComponent<Graphic>(c, p));
                               })
        .Property<std::string>(
            "group", parse::String,
            [](Toggle& t, const std::string& p, BuildContext& c) {
                // Toggle::group registers the toggle at once if it is active; otherwise it joins
                // when it is enabled.
                t.group(ResolveComponent<ToggleGroup>(c, p));
            },
            1);
    EventHandler(toggle, "onValueChanged", &Toggle::onValueChanged);

    // A ToggleGroup is a plain Component and not a Selectable, so it gets none of the shared
    // properties.
    r.Register<ToggleGroup>("ToggleGroup")
        .Setter<bool>("allowSwitchOff", parse::Bool, &ToggleGroup::allowSwitchOff);

    auto slider = r.Register<Slider>("Slider");
    SelectableProperties(slider);
    // The starting value goes through SetValueWithoutNotify, so loading a layout is not reported
    // as a change by the user.
    slider.Setter<float>("min", parse::Float, &Slider::minValue)
        .Setter<float>("max", parse::Float, &Slider::maxValue)
        .Setter<bool>("wholeNumbers", parse::Bool, &Slider::wholeNumbers)
        .Property<float>(
            "value", parse::Float,
            [](Slider& s, const float& v, BuildContext&) { s.SetValueWithoutNotify(v); }, 1)
        .Property<int>(
            "direction",
            [](const std::string& t, LoadContext&) {
                // The order here has to match Slider::Direction, as the int is cast to it.
                return parse::Choice(t, {"left-to-right", "right-to-left", "bottom-to-top", "top-to-bottom"});
            },
            [](Slider& s, const int& v, BuildContext&) { s.direction(static_cast<Slider::Direction>(v)); })
        .Property<std::string>("fillRect", parse::String,
                               [](Slider& s, const std::string& p, BuildContext& c) {
                                   s.fillRect(ResolveComponent<RectTransform>(c, p));
                               })
        .Property<std::string>("handleRect", parse::String,
                               [](Slider& s, const std::string& p, BuildContext& c) {
                                   s.handleRect(ResolveComponent<RectTransform>(c, p));
                               });
    EventHandler(slider, "onValueChanged", &Slider::onValueChanged);
    EventHandler(slider, "onPointerDown", &Slider::onPointerDown);
    EventHandler(slider, "onPointerUp", &Slider::onPointerUp);

    auto scroll = r.Register<ScrollRect>("ScrollRect");
    ScrollProperties(scroll);

    // Gets all the scroll properties first and then adds the two settings and the event for its
    // pages.
    auto snap = r.Register<SnapScroll>("SnapScroll");
    ScrollProperties(snap);
    snap.Setter<int>("startingPage", parse::Int, &SnapScroll::startingPage)
        .Setter<float>("snapDuration", parse::Float, &SnapScroll::snapDuration);
    EventHandler(snap, "onPageChanged", &SnapScroll::onPageChanged);

    auto field = r.Register<InputField>("InputField");
    SelectableProperties(field);
    // The starting text is set without notifying, so the handlers bound below hear of later edits
    // and not of the layout's own text.
    field
        .Property<std::string>("textComponent", parse::String,
                               [](InputField& f, const std::string& p, BuildContext& c) {
                                   f.textComponent(ResolveComponent<Text>(c, p));
                               })
        .Property<std::string>("placeholder", parse::String,
                               [](InputField& f, const std::string& p, BuildContext& c) {
                                   f.placeholder(ResolveComponent<Graphic>(c, p));
                               })
        .Setter<int>("characterLimit", parse::Int, &InputField::characterLimit)
        .Property<int>(
            "lineType",
            [](const std::string& t, LoadContext&) {
                // Keep this order equal to InputField::LineType; the int is cast to it unchecked.
                return parse::Choice(t, {"single-line", "multi-line-submit", "multi-line-newline"});
            },
            [](InputField& f, const int& v, BuildContext&) {
                f.lineType(static_cast<InputField::LineType>(v));
            })
        .Setter<bool>("readOnly", parse::Bool, &InputField::readOnly)
        .Property<std::string>(
            "text", parse::String,
            [](InputField& f, const std::string& v, BuildContext&) { f.SetTextWithoutNotify(v); }, 1);
    EventHandler(field, "onValueChanged", &InputField::onValueChanged);
    EventHandler(field, "onEndEdit", &InputField::onEndEdit);
    EventHandler(field, "onSubmit", &InputField::onSubmit);

    auto dropdown = r.Register<Dropdown>("Dropdown");
    SelectableProperties(dropdown);
    // The options come as one text split at "|", and the chosen index is set without raising
    // onValueChanged.
    dropdown.Setter<std::vector<std::string>>("options", ParseOptions, &Dropdown::options)
        .Property<int>(
            "value", parse::Int, [](Dropdown& d, const int& v, BuildContext&) { d.SetValueWithoutNotify(v); },
            1)
        .Property<std::string>("captionText", parse::String,
                               [](Dropdown& d, const std::string& p, BuildContext& c) {
                                   d.captionText(ResolveComponent<Text>(c, p));
                               });
    EventHandler(dropdown, "onValueChanged", &Dropdown::onValueChanged);
}

// The engine gallery's button (assets/Resources/Dev/GalleryInteractive.xml) counts its taps.
void RegisterGalleryHandlers() {
    Handlers::Register("Gallery.HandleButtonClicked", [](Element& source) {
        // Climbs from the tapped element to the gallery's root. If no ancestor has that name the
        // climb stops at the topmost element, and the lookup of the counter starts there.
        Element* root = &source;
        while (root->parent() && root->name() != "GalleryInteractive") root = root->parent();
        Element* counter = root->Find("Buttons/Counter");
        Text* label = counter ? counter->GetComponent<Text>() : nullptr;
        if (!label) return;
        // The label itself holds the count. atoi reads the leading digits and ignores the rest, so
        // "3 keer getikt" gives 3 and becomes "4 keer getikt"; a text without a leading number
        // counts as 0 and becomes 1.
        int taps = std::atoi(label->text().c_str()) + 1;
        label->text(std::to_string(taps) + " keer getikt");
    });
}

}  // namespace

void RegisterWidgetComponents() {
    // Set before the work starts, so a later call returns at once and no type or handler is
    // registered twice.
    static bool done = false;
    if (done) return;
    done = true;
    Register();
    RegisterGalleryHandlers();
}

}  // namespace engine
