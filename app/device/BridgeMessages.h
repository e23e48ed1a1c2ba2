#pragma once

#include <string>

namespace ovf {

// Delivers a bridge result the way the phone's plug-in does: an engine message with one text to the
// receiving element (a path), handled by name on the next frame. Safe from any thread; without a
// scene the result is logged and dropped.
void SendBridgeMessage(const std::string& receiver, const std::string& handlerName, const std::string& text);

}  // namespace ovf
