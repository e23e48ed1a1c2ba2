#pragma once

namespace ovf {

// Names the app's widgets and their properties for layout files. Call after the engine's and the
// view framework's components are registered (MultiTargetButton and TextTruncatedReplace take over
// the properties of Button and Text).
void RegisterAppWidgetComponents();

}  // namespace ovf
