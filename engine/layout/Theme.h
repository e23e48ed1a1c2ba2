#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/render/Color.h"
#include "engine/render/TextLayout.h"

namespace engine {

// A named text look: font, size, line height, capitals, colour.
struct TextStyle {
    TextSettings settings;
    bool uppercase = false;
    bool hasColor = false;
};

// The palette and text styles named in assets/theme.xml.
class Theme {
public:
    // The theme of assets/theme.xml under the asset root, read on first use. A damaged theme file is
    // reported (logged) and leaves the built-in palette.
    static Theme& Get();
    // Reads a theme file; throws LayoutError naming the file and line on a mistake.
    static Theme FromFile(const std::string& path);

    // "primary" or "#RRGGBB[AA]" (also "primary/50" for the token at 50% alpha).
    std::optional<Color> FindColor(std::string_view nameOrHex) const;
    const TextStyle* FindStyle(std::string_view name) const;

    void SetColor(const std::string& name, Color color) { colors_[name] = color; }
    void SetStyle(const std::string& name, TextStyle style) { styles_[name] = std::move(style); }

private:
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, TextStyle, std::less<>> styles_;
};

}  // namespace engine
