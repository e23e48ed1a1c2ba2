#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/Reachability.h"

namespace engine {

enum class RuntimePlatform { LinuxDesktop, Android };

// What the app asks of the system it runs on: the network, opening addresses elsewhere, its own
// version and the kind of platform. (The running application itself, frame rate, pause and quitting,
// is engine::Application in engine/loop.)
class Platform {
public:
    // Read from the system on every call (it is cheap), unless an override is set.
    static NetworkReachability internetReachability();
    // Tests and the configuration pin the answer; nothing restores the system's reading.
    static void SetReachabilityOverride(std::optional<NetworkReachability> reachability);

    // Opens http, https and mailto addresses in the desktop's browser or mail program. Any other
    // address (file:, a custom scheme, one with spaces) is refused and logged. Returns whether the
    // address was handed on.
    static bool OpenURL(std::string_view address);
    // Replaces what happens to an address that passed the check (tests, headless runs); an empty
    // function returns to the desktop's opener.
    static void SetUrlOpener(std::function<bool(const std::string&)> opener);

    static std::string version();
    static RuntimePlatform kind();
};

}  // namespace engine
