#pragma once

#include <string>

namespace engine {

// What a video source names, checked before it reaches the decoder. The decoder understands many more
// kinds of address (other protocols, edit lists, device inputs); sources come from downloaded content,
// so only local files and web streams get through.
struct VideoAddress {
    std::string address;  // what to hand the decoder; empty when refused
    std::string error;    // why it was refused
};

// Accepts a local file path (made absolute, and it must exist), a file:// address, or an http(s)
// address.
VideoAddress CheckVideoAddress(const std::string& source);

}  // namespace engine
