#pragma once

#include <string>

namespace engine {

// The session bus's address, when this session has one: DBUS_SESSION_BUS_ADDRESS, else the socket
// "bus" in XDG_RUNTIME_DIR when it exists; empty otherwise.
std::string SessionBusAddress();

}  // namespace engine
