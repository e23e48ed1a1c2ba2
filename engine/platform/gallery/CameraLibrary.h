#pragma once

#include <string>

#include "engine/platform/gallery/CameraBridge.h"

namespace engine {

// The camera library, opened on the first capture rather than at start: libavdevice brings some two
// hundred further shared objects with it, which a run that never uses the camera should not load.
// It is looked for beside the running program and in ../lib/ovenfeest/ from there (build/bin and
// build/tests alike, and an installed bin/).
class CameraLibrary {
public:
    // The table (any thread; later calls return at once). Null, with the reason in error, when the
    // library is missing or does not fit; the failure is remembered and logged once.
    static const CameraBridge* Load(std::string& error);
    static bool loaded();
};

}  // namespace engine
