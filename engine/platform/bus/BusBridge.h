#pragma once

// The entry points of the session bus library (libovf_platform_bus_bridge.so), the part of the
// desktop notifications and of the portal's file chooser that runs on GDBus. It is a plain C table so
// that the program links none of GLib's gio (and the dozen objects it brings): the loader (BusLibrary)
// opens the library the first time the bus is spoken to and looks up one symbol, ovf_bus_bridge,
// which returns this table. Every call opens a connection of its own to the bus at `address` and may
// wait a few seconds, so callers keep it off the main thread or where a short wait is fine. Strings
// are UTF-8 and NUL-terminated (text that is not valid UTF-8 is shown with its bad bytes replaced).

#include <cstddef>
#include <cstdint>

extern "C" {

// Raised whenever the table changes shape; the loader refuses a library of another version.
constexpr int kBusBridgeVersion = 1;

// One notification for the freedesktop notification service.
struct BusNotice {
    const char* appName;
    const char* title;
    const char* body;
    const char* soundName;  // empty: the service's own sound
    int silent;             // non-zero: no sound at all
    int urgency;            // 0 low, 1 normal, 2 critical
};

// One exchange with the desktop portal's file chooser; made, run on one thread, dismissed from any.
struct BusChooser;

enum BusChooserOutcome { kBusChooserChosen = 0, kBusChooserCancelled = 1, kBusChooserUnavailable = 2 };

struct BusBridge {
    int version;
    // Shows the notice: non-zero with the service's id in `id`, 0 when no service answered.
    int (*showNotice)(const char* address, const BusNotice* notice, std::uint32_t* id);
    int (*closeNotice)(const char* address, std::uint32_t id);
    // Non-zero when a notification service answers on the bus.
    int (*noticeServiceAnswers)(const char* address);

    BusChooser* (*newChooser)();
    // Asks the portal for a photo (image non-zero) or video file and waits for the viewer's answer or
    // a dismissal; the chosen file's path goes into `path` (at most pathSize bytes, NUL included).
    int (*runChooser)(BusChooser* chooser, const char* address, const char* title, int image, char* path,
                      std::size_t pathSize);
    // Takes the portal's dialog down; the run ends as cancelled. Nothing when none is open.
    void (*dismissChooser)(BusChooser* chooser);
    void (*freeChooser)(BusChooser* chooser);
};

using BusBridgeEntry = const BusBridge* (*)();

}  // extern "C"
