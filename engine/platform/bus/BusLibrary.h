#pragma once

#include "engine/platform/bus/BusBridge.h"

namespace engine {

// The session bus library, opened the first time a notification is shown or the portal's chooser is
// asked for rather than at start: GLib's gio brings a dozen shared objects that most runs never use.
class BusLibrary {
public:
    // The table (any thread; later calls return at once). Null when the library is missing or does
    // not fit, which is logged once; the bus's services then read as absent.
    static const BusBridge* Load();
    static bool loaded();
};

}  // namespace engine
