/*
 * Answers the app's questions about network, addresses, version and platform, with two replaceable
 * hooks kept in one mutex-guarded state. A pinned reachability or an installed opener takes
 * precedence over the real system. OpenURL checks the address before it looks for an opener, so an
 * installed one also receives only accepted addresses.
 */
#include "engine/platform/Platform.h"

#include <cstdlib>
#include <mutex>

#include "engine/io/Log.h"
#include "engine/platform/OpenUrl.h"

namespace engine {

namespace {

struct State {
    std::mutex mutex;
    std::optional<NetworkReachability> reachability;
    std::function<bool(const std::string&)> opener;
};

// Built on first use, so a call made during static initialisation elsewhere finds a constructed
// mutex.
State& Shared() {
    static State state;
    return state;
}

// An empty variable counts as unset; either X11 or Wayland is enough.
bool HasDesktop() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

}  // namespace

NetworkReachability Platform::internetReachability() {
    {
        std::lock_guard lock(Shared().mutex);
        if (Shared().reachability) return *Shared().reachability;
    }
    return ReadSystemReachability();
}

void Platform::SetReachabilityOverride(std::optional<NetworkReachability> reachability) {
    std::lock_guard lock(Shared().mutex);
    Shared().reachability = reachability;
}

bool Platform::OpenURL(std::string_view address) {
    if (!IsOpenableUrl(address)) {
        log::Warn("Refused to open {}: only http, https and mailto addresses are opened", log::RedactUrl(address));
        return false;
    }
    std::function<bool(const std::string&)> opener;
    {
        // Copies the function and drops the lock before calling it, since an opener that itself
        // calls SetUrlOpener would otherwise deadlock on the non-recursive mutex.
        std::lock_guard lock(Shared().mutex);
        opener = Shared().opener;
    }
    if (opener) return opener(std::string(address));
    // Without a desktop the opener would fall back to a browser in the terminal, or fail; say so.
    if (!HasDesktop()) {
        log::Info("No desktop to open {} in", log::RedactUrl(address));
        return false;
    }
    if (!LaunchDesktopOpener(address)) {
        log::Error("Could not start xdg-open for {}", log::RedactUrl(address));
        return false;
    }
    log::Info("Opened {}", log::RedactUrl(address));
    return true;
}

void Platform::SetUrlOpener(std::function<bool(const std::string&)> opener) {
    std::lock_guard lock(Shared().mutex);
    Shared().opener = std::move(opener);
}

std::string Platform::version() { return OVF_VERSION; }

RuntimePlatform Platform::kind() {
#ifdef __ANDROID__
    return RuntimePlatform::Android;
#else
    return RuntimePlatform::LinuxDesktop;
#endif
}

}  // namespace engine
