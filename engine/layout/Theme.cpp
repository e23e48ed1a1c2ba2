/*
 * Holds named colours and text styles and reads them from a theme file. FromFile lays the file's
 * entries over the built-in palette, so a file needs to list only what it changes or adds. Get
 * does this once for the shared theme and falls back to the palette alone when the file has a
 * mistake. Lookups report an unknown name by an empty result and do not throw.
 */
#include "engine/layout/Theme.h"

#include <spdlog/spdlog.h>

#include <charconv>

#include "engine/layout/Assets.h"
#include "engine/layout/LayoutError.h"
#include "engine/layout/XmlFile.h"

namespace engine {

namespace {

// The palette under every theme. It defines no text styles, so after a fallback FindStyle finds
// none.
Theme BuiltIn() {
    Theme theme;
    const std::pair<const char*, const char*> palette[] = {
        {"background", "#FBF4EA"}, {"surface", "#FFFFFF"}, {"primary", "#C8385A"}, {"primaryDark", "#9E2443"},
        {"accent", "#F2A541"}, {"secondary", "#5E9C76"}, {"text", "#3A2A22"}, {"textMuted", "#8C7B70"},
        {"divider", "#EADFD3"}, {"clear", "#00000000"}, {"black", "#000000"}, {"white", "#FFFFFF"}};
    // The parsed colour is dereferenced without a test, so every entry in the table must be valid
    // hex.
    for (auto [name, hex] : palette) theme.SetColor(name, *Color::FromHex(hex));
    return theme;
}

float Number(const XmlFile& file, const pugi::xml_node& node, const char* attribute, float fallback) {
    pugi::xml_attribute a = node.attribute(attribute);
    if (!a) return fallback;
    std::string_view text = a.value();
    float value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up: "15" passes, but "15px" stops at the p and is an error.
    if (ec != std::errc() || end != text.data() + text.size())
        throw LayoutError(file.path(), file.Line(a, node), std::string("\"") + a.value() + "\" is not a number");
    return value;
}

bool Flag(const XmlFile& file, const pugi::xml_node& node, const char* attribute, bool fallback) {
    pugi::xml_attribute a = node.attribute(attribute);
    if (!a) return fallback;
    std::string_view v = a.value();
    if (v == "true") return true;
    if (v == "false") return false;
    throw LayoutError(file.path(), file.Line(a, node), std::string("\"") + a.value() + "\" is not true or false");
}

}  // namespace

Theme& Theme::Get() {
    // Runs once, on the first call. If FromFile throws, the entries it had already read are lost
    // with its local theme, so a damaged file never applies by halves.
    static Theme theme = [] {
        try {
            return FromFile(Assets::Path("theme.xml"));
        } catch (const LayoutError& e) {
            spdlog::error("theme: {}", e.what());
            return BuiltIn();
        }
    }();
    return theme;
}

// Entries are read from top to bottom, and a later one replaces an earlier one of the same kind
// and name.
Theme Theme::FromFile(const std::string& path) {
    XmlFile file(path);
    Theme theme = BuiltIn();
    pugi::xml_node root = file.document().child("Theme");
    if (!root) throw LayoutError(path, 1, "a theme file holds one <Theme> element");
    for (pugi::xml_node node : root.children()) {
        if (node.type() != pugi::node_element) continue;
        std::string kind = node.name();
        std::string name = node.attribute("name").value();
        if (name.empty()) file.Fail(node, "<" + kind + "> needs a name");
        if (kind == "Color") {
            auto color = Color::FromHex(node.attribute("value").value());
            if (!color) file.Fail(node, std::string("colour \"") + name + "\" needs a value #RRGGBB or #RRGGBBAA");
            theme.SetColor(name, *color);
        } else if (kind == "TextStyle") {
            TextStyle style;
            if (pugi::xml_attribute font = node.attribute("font")) style.settings.font.family = font.value();
            style.settings.font.bold = Flag(file, node, "bold", false);
            style.settings.font.italic = Flag(file, node, "italic", false);
            style.settings.size = Number(file, node, "size", 15);
            style.settings.lineHeight = Number(file, node, "lineHeight", 0);
            style.uppercase = Flag(file, node, "caps", false);
            if (pugi::xml_attribute color = node.attribute("color")) {
                // The colour must be built in or defined above this style. Its value is copied, so
                // changing the named colour later does not alter the style.
                auto c = theme.FindColor(color.value());
                if (!c) throw LayoutError(path, file.Line(color, node), std::string("unknown colour \"") + color.value() + "\"");
                style.settings.color = *c;
                style.hasColor = true;
            }
            theme.SetStyle(name, style);
        } else {
            file.Fail(node, "unknown theme entry <" + kind + ">");
        }
    }
    return theme;
}

// Hex text goes straight to FromHex; otherwise the text is a name with an optional percentage
// after a slash. Unknown names and malformed percentages give nullopt.
std::optional<Color> Theme::FindColor(std::string_view text) const {
    if (text.starts_with("#")) return Color::FromHex(text);
    std::string_view name = text;
    std::optional<float> alpha;
    if (auto slash = text.find('/'); slash != std::string_view::npos) {
        name = text.substr(0, slash);
        std::string_view percent = text.substr(slash + 1);
        int value = -1;
        auto [end, ec] = std::from_chars(percent.data(), percent.data() + percent.size(), value);
        // Only a whole number from 0 to 100 with nothing after it is accepted, so "primary/50%"
        // fails.
        if (ec != std::errc() || end != percent.data() + percent.size() || value < 0 || value > 100) return std::nullopt;
        alpha = value / 100.0f;
    }
    auto it = colors_.find(name);
    if (it == colors_.end()) return std::nullopt;
    Color c = it->second;
    // Scales the colour's own alpha instead of replacing it: "/50" on a colour with alpha 0.5
    // gives 0.25.
    if (alpha) c.a *= *alpha;
    return c;
}

// The pointer leads into the map and stays valid when other styles are added. Setting the same
// name again changes the style it points to.
const TextStyle* Theme::FindStyle(std::string_view name) const {
    auto it = styles_.find(name);
    return it == styles_.end() ? nullptr : &it->second;
}

}  // namespace engine
