/*
 * Keeps the tables that turn names and texts from layout files into components, values and
 * callbacks. The parse functions run as a file loads and throw PropertyError for text they cannot
 * accept. ResolveElement and Bind come later, when there are elements to look up or attach to.
 * Both tables are built on first use, so types and handlers can be registered early in start-up.
 */
#include "engine/layout/ComponentRegistry.h"

#include <charconv>
#include <sstream>

#include "engine/layout/Theme.h"
#include "engine/scene/Handle.h"

namespace engine {

void RegisterEngineComponents(ComponentRegistry& registry);

ComponentRegistry& ComponentRegistry::Get() {
    static ComponentRegistry registry;
    return registry;
}

// Get() is still constructing its static here, so registration must use the reference it is given;
// calling Get() again would re-enter that initialisation.
ComponentRegistry::ComponentRegistry() { RegisterEngineComponents(*this); }

const ComponentRegistry::TypeDef* ComponentRegistry::Find(std::string_view name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : &it->second;
}

// Searches from near to far, so a name inside the instance wins over the same name elsewhere in
// the scene.
Element* ResolveElement(BuildContext& context, const std::string& path) {
    if (path.empty()) return nullptr;
    if (path == ".") return &context.element;
    if (Element* own = context.element.Find(path)) return own;
    if (Element* inside = context.instanceRoot.Find(path)) return inside;
    if (path == context.instanceRoot.name()) return &context.instanceRoot;
    if (Element* anywhere = context.element.scene().Find(path)) return anywhere;
    throw PropertyError("no element \"" + path + "\" below " + context.element.path() + ", its instance or the scene");
}

namespace {
std::map<std::string, Handlers::Handler, std::less<>>& HandlerTable() {
    static std::map<std::string, Handlers::Handler, std::less<>> table;
    return table;
}
}  // namespace

void Handlers::Register(const std::string& name, Handler handler) { HandlerTable()[name] = std::move(handler); }

const Handlers::Handler* Handlers::Find(std::string_view name) {
    auto& table = HandlerTable();
    auto it = table.find(name);
    return it == table.end() ? nullptr : &it->second;
}

namespace parse {

namespace {
float Number(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    float value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Reading stops at the first character that does not fit, so the end check refuses leftovers:
    // "12px" gives 12 but stops at "p".
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        throw PropertyError("\"" + std::string(text) + "\" is not a number");
    return value;
}
}  // namespace

float Float(const std::string& text, LoadContext&) { return Number(text); }

// Nothing is trimmed here, so " 3" is refused, and so is "2.5", where reading stops at the point.
int Int(const std::string& text, LoadContext&) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        throw PropertyError("\"" + text + "\" is not a whole number");
    return value;
}

bool Bool(const std::string& text, LoadContext&) {
    if (text == "true") return true;
    if (text == "false") return false;
    throw PropertyError("\"" + text + "\" is not true or false");
}

std::string String(const std::string& text, LoadContext&) { return text; }

std::vector<float> Floats(const std::string& text, std::size_t count) {
    std::vector<float> values;
    std::istringstream in(text);
    std::string part;
    while (in >> part) values.push_back(Number(part));
    // One number stands for all: "8" with a count of 4 becomes 8 8 8 8, while "8 4" fails the
    // check below.
    if (values.size() == 1 && count > 1) values.assign(count, values[0]);
    if (values.size() != count)
        throw PropertyError("\"" + text + "\" needs " + std::to_string(count) + " numbers separated by spaces");
    return values;
}

Vec2 Vector2(const std::string& text, LoadContext&) {
    auto v = Floats(text, 2);
    return {v[0], v[1]};
}

Color Colour(const std::string& text, LoadContext& context) {
    if (auto color = context.theme.FindColor(text)) return *color;
    throw PropertyError("unknown colour \"" + text + "\"");
}

// The name is checked at load time, so a handler must be registered before a file that uses it is
// loaded.
HandlerName Handler(const std::string& text, LoadContext&) {
    if (!Handlers::Find(text)) throw PropertyError("unknown handler \"" + text + "\"");
    return {text};
}

// Captures a handle and a copy of the name, since the callback may outlive both arguments. The
// handler is looked up at each call, so registering the name again takes effect, and a call after
// the element is gone does nothing.
std::function<void()> Bind(const HandlerName& handler, Element& source) {
    Handle<Element> owner(&source);
    std::string name = handler.name;
    return [owner, name] {
        Element* element = owner.get();
        const Handlers::Handler* call = Handlers::Find(name);
        if (element && call) (*call)(*element);
    };
}

// Callers cast the index, counted from 0, to an enum, so the names must stand in the enum's order.
int Choice(const std::string& text, std::initializer_list<const char*> names) {
    int index = 0;
    std::string known;
    for (const char* name : names) {
        if (text == name) return index;
        known += (index ? ", " : "") + std::string(name);
        ++index;
    }
    throw PropertyError("\"" + text + "\" is not one of " + known);
}

}  // namespace parse
}  // namespace engine
