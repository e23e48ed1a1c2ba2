#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace engine {

// A notification on the desktop's notification service (the freedesktop notification interface on the
// session bus). Every call opens a connection of its own and waits at most a couple of seconds, so it
// belongs off the main thread or in places where a short wait is fine.
struct DesktopNotice {
    enum class Urgency : std::uint8_t { Low = 0, Normal = 1, Critical = 2 };

    std::string appName = "Ovenfeest";
    std::string title;
    std::string body;
    // The sound by its name in the sound theme ("ovf_alarm"); empty for the service's own, and with
    // silent the service is asked for no sound at all.
    std::string soundName;
    bool silent = false;
    Urgency urgency = Urgency::Normal;

    // The service's id for the shown notification, or nothing when no service answered.
    std::optional<std::uint32_t> Show() const;
    // Closes a shown notification by the service's id.
    static bool Close(std::uint32_t serviceId);
    // True when a notification service answers on the session bus.
    static bool ServiceAnswers();
};

}  // namespace engine
