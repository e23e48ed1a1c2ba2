/*
 * Turns a key's written name into a Key by lower-casing it and scanning a small static table;
 * several spellings may lead to one key, and an unknown or empty name gives nullopt.
 */
#include "engine/input/Keys.h"

#include <cctype>
#include <string>
#include <utility>

namespace engine {

std::optional<Key> KeyFromName(std::string_view name) {
    static const std::pair<const char*, Key> names[] = {
        {"escape", Key::Escape},
        {"esc", Key::Escape},
        {"back", Key::Escape},
        {"enter", Key::Enter},
        {"return", Key::Enter},
        {"tab", Key::Tab},
        {"backspace", Key::Backspace},
        {"delete", Key::Delete},
        {"left", Key::Left},
        {"right", Key::Right},
        {"up", Key::Up},
        {"down", Key::Down},
        {"home", Key::Home},
        {"end", Key::End},
        {"pageup", Key::PageUp},
        {"pagedown", Key::PageDown},
        {"space", Key::Space},
        {"a", Key::A},
        {"c", Key::C},
        {"r", Key::R},
        {"v", Key::V},
        {"x", Key::X},
        {"z", Key::Z},
        {"shift", Key::Shift},
        {"ctrl", Key::Control},
        {"control", Key::Control},
    };
    std::string lower(name);
    // The step through unsigned char matters: std::tolower is undefined for a negative char, which
    // a byte above 127 becomes where char is signed.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Only whole names match, so "page" does not find "pageup".
    for (const auto& [text, key] : names)
        if (lower == text) return key;
    return std::nullopt;
}

}  // namespace engine
