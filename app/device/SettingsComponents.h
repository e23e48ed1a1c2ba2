#pragma once

namespace ovf {

// Makes the settings, about and developer views, the toast and their button handlers known to the
// layout files.
void RegisterSettingsComponents();

}  // namespace ovf
