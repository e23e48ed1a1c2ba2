/*
 * Works out how the machine can reach the network by joining two sources: the interface list and
 * the kernel's route tables. ReadSystemReachability gathers both and passes them to
 * ClassifyReachability, which does no system access of its own and so gives the same answer for
 * the same input. An interface counts only if its state qualifies and its name also appears among
 * the default routes.
 */
#include "engine/platform/Reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

namespace engine {

namespace {

// A file that cannot be opened yields an empty string, which later reads as a table without
// routes.
std::string ReadWhole(const char* path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Interfaces that carry a default route, from both route tables.
std::set<std::string> DefaultRouteInterfaces(std::string_view ipv4Routes, std::string_view ipv6Routes) {
    std::set<std::string> names;
    constexpr unsigned kRouteUp = 0x1;  // RTF_UP
    std::istringstream v4{std::string(ipv4Routes)};
    std::string line;
    std::getline(v4, line);  // column titles
    while (std::getline(v4, line)) {
        std::istringstream fields(line);
        std::string iface, destination, gateway, flags, refcnt, use, metric, mask;
        if (!(fields >> iface >> destination >> gateway >> flags >> refcnt >> use >> metric >> mask)) continue;
        unsigned long flagBits = std::strtoul(flags.c_str(), nullptr, 16);
        // Zero destination with zero mask matches every IPv4 address, and eight zeros read the
        // same in either byte order. The flags are hexadecimal text: "0003" has bit 0x1 set and
        // counts as up.
        if (destination == "00000000" && mask == "00000000" && (flagBits & kRouteUp)) names.insert(iface);
    }
    // ipv6_route: destination, prefix length, source, source prefix, next hop, metric, refcnt, use,
    // flags, interface. A default route is ::/0.
    std::istringstream v6{std::string(ipv6Routes)};
    while (std::getline(v6, line)) {
        std::istringstream fields(line);
        std::string destination, prefix, source, sourcePrefix, nextHop, metric, refcnt, use, flags, iface;
        if (!(fields >> destination >> prefix >> source >> sourcePrefix >> nextHop >> metric >> refcnt >> use >> flags >> iface))
            continue;
        unsigned long flagBits = std::strtoul(flags.c_str(), nullptr, 16);
        bool anyDestination = destination == std::string(32, '0') && prefix == "00";
        // The kernel may list ::/0 on lo as well, for unreachable destinations, so lo is left out.
        if (anyDestination && (flagBits & kRouteUp) && iface != "lo") names.insert(iface);
    }
    return names;
}

// Matches by prefix, so numbered names such as "wwan0" or "ppp1" count, while "wlan0" does not.
bool IsCarrierName(std::string_view name) {
    for (std::string_view prefix : {"wwan", "wwp", "ppp", "rmnet", "ccmni"})
        if (name.starts_with(prefix)) return true;
    return false;
}

}  // namespace

NetworkReachability ClassifyReachability(const std::vector<NetworkInterfaceState>& interfaces,
                                         std::string_view ipv4Routes, std::string_view ipv6Routes) {
    auto routed = DefaultRouteInterfaces(ipv4Routes, ipv6Routes);
    bool lan = false, carrier = false;
    for (const auto& interface : interfaces) {
        if (!interface.up || interface.loopback || !interface.hasAddress || !routed.contains(interface.name)) continue;
        (IsCarrierName(interface.name) ? carrier : lan) = true;
    }
    // As on a phone, a local network is preferred over mobile data when both are there.
    if (lan) return NetworkReachability::ReachableViaLocalAreaNetwork;
    if (carrier) return NetworkReachability::ReachableViaCarrierDataNetwork;
    return NetworkReachability::NotReachable;
}

NetworkReachability ReadSystemReachability() {
    std::vector<NetworkInterfaceState> interfaces;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) == 0) {
        for (ifaddrs* entry = list; entry; entry = entry->ifa_next) {
            // getifaddrs can list an interface several times, once per address, so entries with
            // the same name are merged into one state; a flag once set stays set.
            auto it = std::find_if(interfaces.begin(), interfaces.end(), [&](const auto& i) { return i.name == entry->ifa_name; });
            if (it == interfaces.end()) it = interfaces.insert(interfaces.end(), NetworkInterfaceState{entry->ifa_name});
            it->up = it->up || ((entry->ifa_flags & IFF_UP) && (entry->ifa_flags & IFF_RUNNING));
            it->loopback = it->loopback || (entry->ifa_flags & IFF_LOOPBACK);
            // An interface without an address can come with a null ifa_addr; its flags are already
            // recorded above.
            if (!entry->ifa_addr) continue;
            if (entry->ifa_addr->sa_family == AF_INET) it->hasAddress = true;
            if (entry->ifa_addr->sa_family == AF_INET6) {
                const auto* address = reinterpret_cast<const sockaddr_in6*>(entry->ifa_addr);
                // An interface can give itself a link-local address (fe80::/10) without any
                // router, so it is no sign of a connection.
                if (!IN6_IS_ADDR_LINKLOCAL(&address->sin6_addr)) it->hasAddress = true;
            }
        }
        freeifaddrs(list);
    }
    return ClassifyReachability(interfaces, ReadWhole("/proc/net/route"), ReadWhole("/proc/net/ipv6_route"));
}

}  // namespace engine
