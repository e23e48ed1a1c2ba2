/*
 * Turns a layout XML file into a checked tree of nodes, then builds live elements from that tree
 * as often as asked. Reader parses the attributes while the file is read, and an Instance pulls in
 * another file through Resources::Load, which leads back to FromFile. Build has three steps that
 * must keep their order: BuildInto creates the elements and components under an inactive root, the
 * queued properties are applied, and only then does the root get its own active state. Load and
 * UnloadUnusedAssets share one cache of finished templates, while LoadScene reads its file anew on
 * each call.
 */
#include "engine/layout/LayoutTemplate.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <map>
#include <optional>

#include "engine/layout/Assets.h"
#include "engine/layout/LayoutError.h"
#include "engine/layout/Theme.h"
#include "engine/layout/XmlFile.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// The rectangle attributes of an <Element>, as written.
struct LayoutTemplate::RectValues {
    // Without any anchor attribute both anchors sit at the parent's centre, so neither axis is
    // stretched.
    Vector2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f};
    // Kept apart from presetPivot so that a written pivot wins over the preset's, whichever
    // attribute comes first in the file.
    std::optional<Vector2> pivot;
    Vector2 presetPivot{0.5f, 0.5f};
    std::optional<float> left, right, top, bottom, width, height, x, y;
    std::optional<Vector2> anchoredPosition, sizeDelta;
    Vector3 scale{1, 1, 1};
    float rotation = 0;

    // Turns the edge distances into anchoredPosition and sizeDelta, one axis at a time. A written
    // anchoredPosition or sizeDelta replaces the computed pair on both axes.
    void ApplyTo(RectTransform& rt) const {
        Vector2 p = pivot.value_or(presetPivot);
        rt.anchorMin(anchorMin);
        rt.anchorMax(anchorMax);
        rt.pivot(p);
        Vector2 position{0, 0}, size{100, 100};
        // Low is the left or bottom edge and high the right or top one, because y grows upwards.
        // An axis counts as stretched when its two anchors differ.
        auto axis = [](bool stretched, std::optional<float> low, std::optional<float> high, std::optional<float> length,
                       std::optional<float> at, float pivotAt, float& outPosition, float& outSize) {
            if (stretched) {
                // On a stretched axis the size is relative to the anchor span, so insets make it
                // negative: left 10 and right 30 with pivot 0.5 give size -40 and position 10 - 40
                // * 0.5 = -10. Length and position attributes are not looked at here.
                float a = low.value_or(0), b = high.value_or(0);
                outSize = -(a + b);
                outPosition = a - (a + b) * pivotAt;
                return;
            }
            outSize = length.value_or(100);
            // The pivot is placed so that the named edge lies at the given distance from the
            // anchor. With width 100 and pivot 0.5, left 10 gives 10 + 50 = 60 and right 10 gives
            // -10 - 50 = -60. If both edges are written, the low one decides.
            if (low) outPosition = *low + pivotAt * outSize;
            else if (high) outPosition = -*high - (1 - pivotAt) * outSize;
            else outPosition = at.value_or(0);
        };
        axis(anchorMin.x != anchorMax.x, left, right, width, x, p.x, position.x, size.x);
        axis(anchorMin.y != anchorMax.y, bottom, top, height, y, p.y, position.y, size.y);
        rt.anchoredPosition(anchoredPosition.value_or(position));
        rt.sizeDelta(sizeDelta.value_or(size));
        rt.localScale(scale);
        rt.rotation(rotation);
    }
};

namespace {

// Anchors as fractions of the parent with (0, 0) at the bottom left, plus the pivot that goes with
// them.
struct Preset {
    Vector2 min, max, pivot;
};

const std::map<std::string, Preset, std::less<>>& Presets() {
    // The transparent comparator std::less<> lets the map be searched with a string_view without
    // building a string.
    static const std::map<std::string, Preset, std::less<>> presets = {
        {"stretch", {{0, 0}, {1, 1}, {0.5f, 0.5f}}},
        {"top-stretch", {{0, 1}, {1, 1}, {0.5f, 1}}},
        {"middle-stretch", {{0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}}},
        {"bottom-stretch", {{0, 0}, {1, 0}, {0.5f, 0}}},
        {"left-stretch", {{0, 0}, {0, 1}, {0, 0.5f}}},
        {"center-stretch", {{0.5f, 0}, {0.5f, 1}, {0.5f, 0.5f}}},
        {"right-stretch", {{1, 0}, {1, 1}, {1, 0.5f}}},
        {"top-left", {{0, 1}, {0, 1}, {0, 1}}},
        {"top", {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}}},
        {"top-right", {{1, 1}, {1, 1}, {1, 1}}},
        {"left", {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}}},
        {"center", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}}},
        {"right", {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}}},
        {"bottom-left", {{0, 0}, {0, 0}, {0, 0}}},
        {"bottom", {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}}},
        {"bottom-right", {{1, 0}, {1, 0}, {1, 0}}},
    };
    return presets;
}

class Reader {
public:
    // Keeps only a reference to the file, so the XmlFile must outlive the reader.
    explicit Reader(const XmlFile& file) : file_(file), context_{Theme::Get()} {}

    // Elements are read recursively; the nesting limit keeps a hostile or broken file from
    // overflowing the stack (real screens nest a few dozen levels).
    static constexpr int kMaxNesting = 256;

    // Reads one element with its components and children, depth first. The depth counts levels
    // within one file: a nested template is read by a Reader of its own that starts again at 1,
    // and cycles between files are stopped in Resources::Load instead.
    LayoutTemplate::ElementNode ReadElement(const pugi::xml_node& node, int depth = 1) {
        if (depth > kMaxNesting) Fail(node, "elements nest deeper than " + std::to_string(kMaxNesting) + " levels");
        LayoutTemplate::ElementNode out;
        out.rect = std::make_shared<LayoutTemplate::RectValues>();
        bool isInstance = std::string_view(node.name()) == "Instance";
        for (pugi::xml_attribute a : node.attributes()) ReadElementAttribute(out, node, a, isInstance);
        if (isInstance) {
            // A missing template attribute reads as an empty path, which Load refuses, so it needs
            // no check of its own.
            std::string path = node.attribute("template").value();
            try {
                out.nested = Resources::Load(path);
            } catch (const LayoutError& e) {
                // Wraps the inner error with this Instance's file and line, so a fault deep in
                // nested templates shows the whole chain of instances that led to it.
                Fail(node, std::string("the template \"") + path + "\" cannot be used: " + e.what());
            }
            // BuildInto takes roots()[0] of a nested template unchecked and relies on this test.
            if (out.nested->roots().empty()) Fail(node, "the template \"" + path + "\" holds no element");
            // An unnamed instance takes the nested root's name, so the node has a name to give the
            // element when it is built.
            if (!node.attribute("name")) out.name = out.nested->roots()[0].name;
        } else if (!node.attribute("name")) {
            Fail(node, "an <Element> needs a name");
        }
        for (pugi::xml_node child : node.children()) {
            // Text between elements is passed over without an error.
            if (child.type() != pugi::node_element) continue;
            std::string_view tag = child.name();
            if (tag == "Element" || tag == "Instance") {
                if (isInstance) Fail(child, "an <Instance> takes no children of its own");
                out.children.push_back(ReadElement(child, depth + 1));
                continue;
            }
            out.components.push_back(ReadComponent(child));
        }
        return out;
    }

private:
    [[noreturn]] void Fail(const pugi::xml_node& node, const std::string& message) { file_.Fail(node, message); }
    [[noreturn]] void Fail(const pugi::xml_attribute& a, const pugi::xml_node& node, const std::string& message) {
        throw LayoutError(file_.path(), file_.Line(a, node), message);
    }

    // The parser's PropertyError knows the value but not its place, so it is rethrown as a
    // LayoutError with the attribute's name and line. Pair does the same for two numbers.
    float Number(const pugi::xml_attribute& a, const pugi::xml_node& node) {
        try {
            return parse::Float(a.value(), context_);
        } catch (const PropertyError& e) {
            Fail(a, node, std::string(a.name()) + ": " + e.what());
        }
    }
    Vector2 Pair(const pugi::xml_attribute& a, const pugi::xml_node& node) {
        try {
            auto v = parse::Floats(a.value(), 2);
            return {v[0], v[1]};
        } catch (const PropertyError& e) {
            Fail(a, node, std::string(a.name()) + ": " + e.what());
        }
    }

    // Stores one attribute in the node or its rectangle. Attributes are handled in file order, so
    // when anchors and anchorMin are both written, the later one decides the minimum anchor.
    void ReadElementAttribute(LayoutTemplate::ElementNode& out, const pugi::xml_node& node, const pugi::xml_attribute& a, bool isInstance) {
        std::string_view name = a.name();
        auto& r = *out.rect;
        if (name == "name") out.name = a.value();
        else if (name == "template" && isInstance) return;
        else if (name == "active") {
            try {
                out.active = parse::Bool(a.value(), context_);
            } catch (const PropertyError& e) {
                Fail(a, node, std::string("active: ") + e.what());
            }
        } else if (name == "anchors") {
            auto preset = Presets().find(std::string_view(a.value()));
            if (preset != Presets().end()) {
                r.anchorMin = preset->second.min;
                r.anchorMax = preset->second.max;
                r.presetPivot = preset->second.pivot;
            } else {
                try {
                    // Anything that is not a preset name is tried as four numbers: minimum x and
                    // y, then maximum x and y. This form leaves presetPivot as it was.
                    auto v = parse::Floats(a.value(), 4);
                    r.anchorMin = {v[0], v[1]};
                    r.anchorMax = {v[2], v[3]};
                } catch (const PropertyError&) {
                    // A misspelt preset name also ends here, so the message quotes the text
                    // instead of the number parser's complaint.
                    Fail(a, node, std::string("unknown anchors \"") + a.value() + "\"");
                }
            }
        } else if (name == "anchorMin") r.anchorMin = Pair(a, node);
        else if (name == "anchorMax") r.anchorMax = Pair(a, node);
        else if (name == "pivot") r.pivot = Pair(a, node);
        else if (name == "anchoredPosition") r.anchoredPosition = Pair(a, node);
        else if (name == "sizeDelta") r.sizeDelta = Pair(a, node);
        else if (name == "left") r.left = Number(a, node);
        else if (name == "right") r.right = Number(a, node);
        else if (name == "top") r.top = Number(a, node);
        else if (name == "bottom") r.bottom = Number(a, node);
        else if (name == "width") r.width = Number(a, node);
        else if (name == "height") r.height = Number(a, node);
        else if (name == "x") r.x = Number(a, node);
        else if (name == "y") r.y = Number(a, node);
        else if (name == "rotation") r.rotation = Number(a, node);
        else if (name == "scale") {
            Vector2 s = Pair(a, node);
            r.scale = {s.x, s.y, 1};
        } else Fail(a, node, "unknown element attribute \"" + std::string(name) + "\"");
    }

    // Looks the tag up in the component registry and parses each attribute with the parser of the
    // property it names. Unknown tags, unknown properties and child elements are errors, so
    // mistakes show at load and not at the first build.
    LayoutTemplate::ComponentNode ReadComponent(const pugi::xml_node& node) {
        LayoutTemplate::ComponentNode out;
        out.file = file_.path();
        out.type = ComponentRegistry::Get().Find(node.name());
        if (!out.type) Fail(node, std::string("unknown component <") + node.name() + ">");
        for (pugi::xml_attribute a : node.attributes()) {
            auto it = out.type->properties.find(std::string_view(a.name()));
            if (it == out.type->properties.end())
                Fail(a, node, std::string("unknown property \"") + a.name() + "\" of <" + node.name() + ">");
            try {
                // The definition is kept as a pointer into the registry, so registered types must
                // stay in place as long as templates exist. The line is stored because apply can
                // still fail during Build, when the XML is gone.
                out.properties.push_back({&it->second, it->second.parse(a.value(), context_), file_.Line(a, node)});
            } catch (const PropertyError& e) {
                Fail(a, node, std::string(node.name()) + "." + a.name() + ": " + e.what());
            }
        }
        for (pugi::xml_node child : node.children())
            if (child.type() == pugi::node_element) Fail(child, std::string("<") + node.name() + "> takes no child elements");
        // Properties are applied by their declared order and not as written. The stable sort keeps
        // the file's order among those with equal order values.
        std::stable_sort(out.properties.begin(), out.properties.end(),
                         [](const LayoutTemplate::Property& a, const LayoutTemplate::Property& b) { return a.def->order < b.def->order; });
        return out;
    }

    const XmlFile& file_;
    LoadContext context_;
};

// A component that exists but has no properties set yet. The pointers are borrowed: node points
// into the template tree, which must live until Build has finished.
struct PendingProperties {
    Component* component;
    const LayoutTemplate::ComponentNode* node;
    Element* element;
    Element* instanceRoot;
};

// Creates the elements and components for a node and its subtree, and queues the components in
// pending instead of setting them up. instanceRoot is the root element of the template the node
// was written in, and null at the start of each template.
Element* BuildInto(Scene& scene, const LayoutTemplate::ElementNode& node, Element* parent, Element* instanceRoot,
                   std::vector<PendingProperties>& pending) {
    if (node.nested) {
        const LayoutTemplate::ElementNode& root = node.nested->roots()[0];
        // Passing null as instanceRoot makes the nested root the instance root for its own
        // subtree, so its properties are applied against that template and not the outer one.
        Element* element = BuildInto(scene, root, parent, nullptr, pending);
        element->name(node.name);
        // Attributes written on the <Instance> override the nested file's own rectangle.
        if (auto* rt = element->GetComponent<RectTransform>()) {
            bool placed = node.rect->left || node.rect->right || node.rect->top || node.rect->bottom || node.rect->width ||
                          node.rect->height || node.rect->x || node.rect->y || node.rect->anchoredPosition || node.rect->sizeDelta ||
                          node.rect->anchorMin != Vector2{0.5f, 0.5f} || node.rect->anchorMax != Vector2{0.5f, 0.5f};
            // ApplyTo sets every rectangle value, so the nested rectangle is replaced whole and
            // not merged: a width of 200 alone also brings height 100 and centred anchors.
            if (placed) node.rect->ApplyTo(*rt);
        }
        if (!node.active) element->SetActive(false);
        return element;
    }
    Element* element = scene.CreateElement(node.name, parent);
    if (!parent) element->SetActive(false);  // nothing wakes before every property is set
    else if (!node.active) element->SetActive(false);
    if (!instanceRoot) instanceRoot = element;
    auto* rt = element->AddComponent<RectTransform>();
    node.rect->ApplyTo(*rt);
    // Only adds the component here. A property may refer to an element by path, and that element
    // may come later in the tree, so values wait until the whole tree stands.
    for (const auto& component : node.components) pending.push_back({component.type->add(*element), &component, element, instanceRoot});
    for (const auto& child : node.children) BuildInto(scene, child, element, instanceRoot, pending);
    return element;
}

}  // namespace

// Accepts either a single Element or Instance as the top, or a Layout or Scene holding several.
// The resulting nodes own their strings and line numbers, so the XmlFile can go when this returns.
std::shared_ptr<const LayoutTemplate> LayoutTemplate::FromFile(const std::string& path) {
    XmlFile file(path);
    auto result = std::make_shared<LayoutTemplate>();
    result->path_ = path;
    pugi::xml_node top = file.document().document_element();
    if (!top) throw LayoutError(path, 1, "the file holds no element");
    Reader reader(file);
    std::string_view tag = top.name();
    if (tag == "Element" || tag == "Instance") {
        result->roots_.push_back(reader.ReadElement(top));
    } else if (tag == "Layout" || tag == "Scene") {
        for (pugi::xml_node child : top.children()) {
            if (child.type() != pugi::node_element) continue;
            std::string_view childTag = child.name();
            if (childTag != "Element" && childTag != "Instance") file.Fail(child, "a scene holds <Element>s, not <" + std::string(childTag) + ">");
            result->roots_.push_back(reader.ReadElement(child));
        }
    } else {
        file.Fail(top, "a layout file starts with <Element> or <Scene>, not <" + std::string(tag) + ">");
    }
    return result;
}

// Throws LayoutError when a property cannot be resolved. Pending entries are handled in the order
// they were created, parents before children.
Element* LayoutTemplate::Build(Scene& scene, const ElementNode& node) const {
    std::vector<PendingProperties> pending;
    Element* root = BuildInto(scene, node, nullptr, nullptr, pending);
    for (const PendingProperties& p : pending) {
        BuildContext context{*p.instanceRoot, *p.element};
        for (const Property& property : p.node->properties) {
            try {
                property.def->apply(*p.component, property.value, context);
            } catch (const PropertyError& e) {
                // A layout mistake that only the built tree shows; the copy never woke, so it goes
                // at once, before anything can find it.
                DestroyImmediate(root);
                throw LayoutError(p.node->file, property.line, p.node->type->name + ": " + e.what());
            } catch (const std::exception& e) {
                // Any other exception costs only this one property: it is logged and the build
                // goes on with the next.
                spdlog::error("{}: a property of {} could not be set: {}", path_, p.element->path(), e.what());
            }
        }
    }
    // Must stay last, since switching the root on is what lets components wake, and they expect
    // their properties by then.
    root->SetActive(node.active);
    return root;
}

// Gives nullptr for a file without root elements, such as an empty Scene. Further roots are left
// out.
Element* LayoutTemplate::Instantiate(Scene& scene) const {
    if (roots_.empty()) return nullptr;
    return Build(scene, roots_[0]);
}

std::vector<Element*> LayoutTemplate::InstantiateAll(Scene& scene) const {
    std::vector<Element*> out;
    for (const ElementNode& node : roots_) out.push_back(Build(scene, node));
    return out;
}

namespace {
std::map<std::string, std::shared_ptr<const LayoutTemplate>>& Cache() {
    static std::map<std::string, std::shared_ptr<const LayoutTemplate>> cache;
    return cache;
}
}  // namespace

std::string Resources::FilePath(const std::string& resourcePath) { return Assets::Path("Resources/" + resourcePath + ".xml"); }

std::shared_ptr<const LayoutTemplate> Resources::Load(const std::string& resourcePath) {
    // The empty test comes first because front() may not be called on an empty string.
    if (resourcePath.empty() || resourcePath.find("..") != std::string::npos || resourcePath.front() == '/')
        throw LayoutError(resourcePath, 0, "not a resource path");
    auto& cache = Cache();
    if (auto it = cache.find(resourcePath); it != cache.end()) return it->second;
    // A template that (through others) holds an instance of itself would never end.
    static std::vector<std::string> loading;
    // If A holds B and B holds A, loading reads A, B when A is asked for again. A is not in the
    // cache yet, as it is stored only once complete, so the search finds it here and throws.
    if (std::find(loading.begin(), loading.end(), resourcePath) != loading.end())
        throw LayoutError(FilePath(resourcePath), 0, "the template holds an instance of itself");
    loading.push_back(resourcePath);
    std::shared_ptr<const LayoutTemplate> loaded;
    try {
        loaded = LayoutTemplate::FromFile(FilePath(resourcePath));
    } catch (...) {
        // The path must leave the list on failure too, or the next Load of it would be reported as
        // an instance of itself.
        loading.pop_back();
        throw;
    }
    loading.pop_back();
    // Only a successful load is cached, so a faulty template is read again on the next request and
    // can be corrected while the program runs.
    cache[resourcePath] = loaded;
    return loaded;
}

// Turns a LayoutError from loading or building into a log line and nullptr, so callers must check
// the result. Other exceptions pass through.
Element* Resources::Instantiate(const std::string& resourcePath, Scene& scene) {
    try {
        return Load(resourcePath)->Instantiate(scene);
    } catch (const LayoutError& e) {
        spdlog::error("template {}: {}", resourcePath, e.what());
        return nullptr;
    }
}

std::vector<Element*> Resources::LoadScene(const std::string& scenePath, Scene& scene) {
    try {
        if (scenePath.find("..") != std::string::npos) throw LayoutError(scenePath, 0, "not a scene path");
        return LayoutTemplate::FromFile(Assets::Path(scenePath + ".xml"))->InstantiateAll(scene);
    } catch (const LayoutError& e) {
        spdlog::error("scene {}: {}", scenePath, e.what());
        return {};
    }
}

// A count of 1 means that only the cache holds the template. One nested in another template is
// also held by that template's node, so it stays as long as the outer one does.
void Resources::UnloadUnusedAssets() {
    auto& cache = Cache();
    for (auto it = cache.begin(); it != cache.end();) it = it->second.use_count() == 1 ? cache.erase(it) : std::next(it);
}

}  // namespace engine
