/*
 * Loads an XML file and turns parser offsets into line numbers for error messages. The constructor
 * keeps the raw text and an index of line starts beside the parsed document, and LineAt searches
 * that index for the other methods.
 */
#include "engine/layout/XmlFile.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/layout/LayoutError.h"

namespace engine {

XmlFile::XmlFile(const std::string& path) : path_(path) {
    // Binary mode keeps line endings as they are in the file.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw LayoutError(path, 0, "the file cannot be read");
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text_ = buffer.str();
    lineStarts_.push_back(0);
    for (std::size_t i = 0; i < text_.size(); ++i)
        if (text_[i] == '\n') lineStarts_.push_back(i + 1);
    // load_buffer parses a copy, so text_ stays intact for the search in Line. The fixed UTF-8
    // encoding avoids a conversion that would shift the offsets.
    pugi::xml_parse_result result = document_.load_buffer(text_.data(), text_.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!result) throw LayoutError(path, LineAt(result.offset), std::string("not well-formed XML: ") + result.description());
}

int XmlFile::LineAt(std::ptrdiff_t offset) const {
    if (offset < 0) return 0;
    auto it = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), static_cast<std::size_t>(offset));
    return static_cast<int>(it - lineStarts_.begin());
}

int XmlFile::Line(const pugi::xml_attribute& attribute, const pugi::xml_node& owner) const {
    // pugixml keeps offsets for nodes only; an attribute sits on its element's line or just after.
    int line = Line(owner);
    std::size_t start = lineStarts_[static_cast<std::size_t>(std::max(0, line - 1))];
    std::size_t found = text_.find(std::string(attribute.name()) + "=", start);
    std::size_t end = text_.find('>', start);
    if (found != std::string::npos && (end == std::string::npos || found < end)) return LineAt(static_cast<std::ptrdiff_t>(found));
    return line;
}

void XmlFile::Fail(const pugi::xml_node& node, const std::string& message) const { throw LayoutError(path_, Line(node), message); }

}  // namespace engine
