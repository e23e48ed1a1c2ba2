#pragma once

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "engine/layout/ComponentRegistry.h"
#include "engine/scene/Scene.h"

namespace engine {

// A layout file read and checked once: a tree of elements with their rectangles and components, every
// attribute already parsed. Instantiate builds a fresh copy each time.
class LayoutTemplate {
public:
    // Reads and checks a file; throws LayoutError naming the file and line of the first mistake.
    static std::shared_ptr<const LayoutTemplate> FromFile(const std::string& path);

    // The first root element's copy: active (unless the file says otherwise) and without a parent.
    // Its components are awake with all their properties set. An attribute whose value cannot be
    // applied (an element path that names nothing) throws LayoutError with its file and line; the
    // half-built copy is destroyed.
    Element* Instantiate(Scene& scene) const;
    // Every root element of the file (a scene file has several).
    std::vector<Element*> InstantiateAll(Scene& scene) const;

    const std::string& path() const { return path_; }

    struct Property {
        const ComponentRegistry::PropertyDef* def;
        std::any value;
        int line = 0;  // of the attribute, for errors found while building
    };
    struct ComponentNode {
        const ComponentRegistry::TypeDef* type;
        std::vector<Property> properties;
        std::string file;  // the file the component is written in (a nested template's own)
    };
    struct RectValues;
    struct ElementNode {
        std::string name;
        bool active = true;
        std::shared_ptr<RectValues> rect;
        std::vector<ComponentNode> components;
        std::vector<ElementNode> children;
        std::shared_ptr<const LayoutTemplate> nested;  // <Instance template="..."> keeps the other file
    };
    const std::vector<ElementNode>& roots() const { return roots_; }

private:
    Element* Build(Scene& scene, const ElementNode& node) const;
    std::string path_;
    std::vector<ElementNode> roots_;
};

// Templates by resource path ("UI/_General/BasicRecipeItem" is assets/Resources/UI/_General/BasicRecipeItem.xml),
// each read once and kept. Scenes by path ("scenes/Main").
class Resources {
public:
    // Throws LayoutError when the template is missing or faulty.
    static std::shared_ptr<const LayoutTemplate> Load(const std::string& resourcePath);
    // A fresh instance, or nullptr with the reason logged.
    static Element* Instantiate(const std::string& resourcePath, Scene& scene);
    // Loads assets/<path>.xml into the scene; returns its root elements.
    static std::vector<Element*> LoadScene(const std::string& scenePath, Scene& scene);
    // Forgets templates no instance build holds, so the next Load reads the file again.
    static void UnloadUnusedAssets();
    static std::string FilePath(const std::string& resourcePath);
};

}  // namespace engine
