#pragma once

namespace ovf {

// Names the personal-data components and their button handlers for the layout files.
void RegisterPersonalComponents();

}  // namespace ovf
