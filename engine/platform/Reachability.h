#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class NetworkReachability {
    NotReachable,
    ReachableViaCarrierDataNetwork,  // a mobile-data link (a modem: wwan, ppp, rmnet)
    ReachableViaLocalAreaNetwork,    // any other link: cable, wireless network
};

// What the system says about one network interface.
struct NetworkInterfaceState {
    std::string name;
    bool up = false;          // up and running
    bool loopback = false;
    bool hasAddress = false;  // an IPv4 address, or an IPv6 address beyond link-local
};

// The network can be reached when a default route leaves through an interface that is up, is not
// the loopback and has an address. `ipv4Routes` is the text of /proc/net/route, `ipv6Routes` that of
// /proc/net/ipv6_route. Carrier-like interface names give ReachableViaCarrierDataNetwork.
NetworkReachability ClassifyReachability(const std::vector<NetworkInterfaceState>& interfaces,
                                         std::string_view ipv4Routes, std::string_view ipv6Routes);

// Reads the interfaces and routes of this machine (getifaddrs and /proc/net) and classifies them.
NetworkReachability ReadSystemReachability();

}  // namespace engine
