#pragma once

namespace ovf {

// Makes the view framework's components (views, canvases, overlays, popups, bars), the audio manager
// and its source, and their button handlers known to layout files, and registers the rich-text
// sprites the app's texts name. Safe to call more than once; call it before loading the first layout.
void RegisterUiComponents();

}  // namespace ovf
