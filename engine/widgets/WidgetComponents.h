#pragma once

namespace engine {

// Makes the interactive elements known to layout files (Button, Toggle, ToggleGroup, Slider,
// ScrollRect, SnapScroll, InputField, Dropdown) with their properties and handlers bound by name.
// Safe to call more than once; the app calls it at start-up before loading its first layout.
void RegisterWidgetComponents();

}  // namespace engine
