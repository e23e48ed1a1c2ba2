#pragma once

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Color.h"
#include "engine/scene/Element.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TypeName.h"

namespace engine {

class Theme;

// A property value that cannot be read; the loader adds the file and line.
class PropertyError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What a property parser may look at while a file loads.
struct LoadContext {
    const Theme& theme;
};

// What a property setter may look at while an instance is built: its own instance root, to resolve
// element paths ("Header/Title") after the whole tree exists.
struct BuildContext {
    Element& instanceRoot;
    Element& element;
};

// The element an attribute names by path: below the component's own element first, then below the
// instance's root, the root itself, then from the scene's root; "." is the component's own element
// and an empty path names none (nullptr). A path that names nothing throws PropertyError, which the
// build reports with the file and line of the attribute.
Element* ResolveElement(BuildContext& context, const std::string& path);

// The component of type C on the element a path names; nullptr for an empty path. Throws
// PropertyError when the path names nothing or an element without a C.
template <class C>
C* ResolveComponent(BuildContext& context, const std::string& path) {
    Element* element = ResolveElement(context, path);
    if (element == nullptr) return nullptr;
    C* component = element->GetComponent<C>();
    if (component == nullptr) throw PropertyError("\"" + path + "\" has no " + TypeName<C>());
    return component;
}

// Component types that layout files may name, each with its properties: a parser that checks the
// attribute's text when the file loads (throwing PropertyError) and a setter that applies the parsed
// value to a new component. Other engine folders and the app register their types at start-up:
//
//   ComponentRegistry::Get().Register<Spinner>("Spinner")
//       .Property<float>("speed", parse::Float, [](Spinner& s, const float& v, BuildContext&) { s.speed(v); });
class ComponentRegistry {
public:
    struct PropertyDef {
        std::function<std::any(const std::string&, LoadContext&)> parse;
        std::function<void(Component&, const std::any&, BuildContext&)> apply;
        int order = 0;  // lower applies first (a text style before the attributes that override it)
    };
    struct TypeDef {
        std::string name;
        std::function<Component*(Element&)> add;
        std::map<std::string, PropertyDef, std::less<>> properties;
    };

    template <class T>
    class TypeBuilder {
    public:
        explicit TypeBuilder(TypeDef& def) : def_(def) {}
        template <class V>
        TypeBuilder& Property(const std::string& name, V (*parse)(const std::string&, LoadContext&),
                              std::function<void(T&, const V&, BuildContext&)> apply, int order = 0) {
            def_.properties[name] = PropertyDef{
                [parse](const std::string& text, LoadContext& context) { return std::any(parse(text, context)); },
                [apply](Component& component, const std::any& value, BuildContext& context) {
                    apply(static_cast<T&>(component), std::any_cast<const V&>(value), context);
                },
                order};
            return *this;
        }
        // A property with a setter taking the value alone: .Setter<float>("alpha", parse::Float, &CanvasGroup::alpha)
        template <class V, class C, class Arg>
        TypeBuilder& Setter(const std::string& name, V (*parse)(const std::string&, LoadContext&), void (C::*setter)(Arg)) {
            static_assert(std::is_base_of_v<C, T>, "the setter must belong to the type or a base of it");
            return Property<V>(name, parse, [setter](T& t, const V& v, BuildContext&) { (t.*setter)(v); });
        }

    private:
        TypeDef& def_;
    };

    static ComponentRegistry& Get();

    // Registers (or extends) a type. T must be default-constructible.
    template <class T>
    TypeBuilder<T> Register(const std::string& name) {
        TypeDef& def = types_[name];
        def.name = name;
        def.add = [](Element& element) -> Component* { return element.AddComponent<T>(); };
        return TypeBuilder<T>(def);
    }
    // Registers properties of an existing type under a new name (for derived types sharing a base's list).
    template <class T, class Base>
    TypeBuilder<T> RegisterDerived(const std::string& name, const std::string& baseName) {
        auto builder = Register<T>(name);
        if (auto it = types_.find(baseName); it != types_.end())
            for (const auto& [key, property] : it->second.properties) types_[name].properties.emplace(key, property);
        return builder;
    }

    const TypeDef* Find(std::string_view name) const;

private:
    ComponentRegistry();
    std::map<std::string, TypeDef, std::less<>> types_;
};

// Handlers that layout files bind by name ("SettingsView.HandleTimersButtonClicked"). A handler is
// called with the element whose component bound it.
class Handlers {
public:
    using Handler = std::function<void(Element& source)>;
    static void Register(const std::string& name, Handler handler);
    // Registers Type.Method, called on the nearest T at or above the source element, else the first
    // active T in the scene.
    template <class T>
    static void Register(const std::string& typeName, const std::string& method, void (T::*call)()) {
        Register(typeName + "." + method, [call](Element& source) {
            T* target = source.GetComponentInParent<T>();
            if (!target) target = source.scene().template FindFirstActive<T>();
            if (target) (target->*call)();
        });
    }
    static const Handler* Find(std::string_view name);
};

// Parsers of attribute texts, for property definitions.
namespace parse {
float Float(const std::string& text, LoadContext&);
int Int(const std::string& text, LoadContext&);
bool Bool(const std::string& text, LoadContext&);
std::string String(const std::string& text, LoadContext&);
struct Vec2 { float x = 0, y = 0; };
Vec2 Vector2(const std::string& text, LoadContext&);  // "x y" or one number for both
std::vector<float> Floats(const std::string& text, std::size_t count);
Color Colour(const std::string& text, LoadContext&);  // a theme token or #RRGGBB[AA]
// A bound handler: calling it runs the named handler with the element that owns the component.
struct HandlerName { std::string name; };
HandlerName Handler(const std::string& text, LoadContext&);
std::function<void()> Bind(const HandlerName& handler, Element& source);
// One of the names, as its index.
int Choice(const std::string& text, std::initializer_list<const char*> names);
}  // namespace parse

}  // namespace engine
