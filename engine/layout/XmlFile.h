#pragma once

#include <pugixml.hpp>

#include <string>
#include <vector>

namespace engine {

// An XML file held with its text, so that any node or attribute can be told by its line.
class XmlFile {
public:
    // Throws LayoutError when the file cannot be read or is not well-formed XML.
    explicit XmlFile(const std::string& path);

    const pugi::xml_document& document() const { return document_; }
    const std::string& path() const { return path_; }
    int Line(const pugi::xml_node& node) const { return LineAt(node.offset_debug()); }
    int Line(const pugi::xml_attribute& attribute, const pugi::xml_node& owner) const;
    [[noreturn]] void Fail(const pugi::xml_node& node, const std::string& message) const;

private:
    int LineAt(std::ptrdiff_t offset) const;
    std::string path_;
    std::string text_;
    std::vector<std::size_t> lineStarts_;
    pugi::xml_document document_;
};

}  // namespace engine
