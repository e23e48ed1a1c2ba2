#pragma once

namespace ovf {

// Makes the device subsystem's components and button handlers known to the layout files.
void RegisterDeviceComponents();

}  // namespace ovf
