#pragma once

#include <optional>
#include <string_view>

namespace engine {

// Keys the app and the widgets read. Letters and digits are their own characters; the mouse's back
// button reads as Escape, the device's back key.
enum class Key {
    None,
    Escape,
    Enter,
    Tab,
    Backspace,
    Delete,
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    PageUp,
    PageDown,
    Space,
    A,
    C,
    R,
    V,
    X,
    Z,
    Shift,
    Control,
};

// Modifier bits of a key event.
enum KeyModifier : unsigned { kModShift = 1, kModControl = 2 };

// "Enter", "Escape", "Backspace", "Left", "ctrl" ... (case-insensitive).
std::optional<Key> KeyFromName(std::string_view name);

}  // namespace engine
