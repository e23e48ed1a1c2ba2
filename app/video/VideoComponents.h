#pragma once

namespace ovf {

// Names the video screen's components for layout files: the video canvas, the controller, the overlay
// panel with its overlays and fixed panels, and the desktop media player.
void RegisterVideoComponents();

}  // namespace ovf
