#pragma once

namespace ovf {

// Names the content screens' components and their handlers for layout files. Called before the
// start-up scene loads.
void RegisterScreensComponents();

}  // namespace ovf
