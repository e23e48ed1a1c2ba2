/*
 * Feeds made-up interface lists and routing tables to ClassifyReachability and compares its
 * verdict with the one expected. The tables imitate the text Linux gives for its IPv4 and IPv6
 * routes, put together by two row builders. One table of cases then pairs interfaces with routes,
 * so that a default route, an interface that is up and an address are each taken away in turn.
 */
#include "engine/platform/Reachability.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

const char kRouteTitles[] = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";

// One row under the header above. Addresses are hex in little-endian byte order, so the fixed
// gateway 0101A8C0 reads as 192.168.1.1.
std::string Route(const char* iface, const char* destination, const char* flags, const char* mask) {
    return std::string(iface) + "\t" + destination + "\t0101A8C0\t" + flags + "\t0\t0\t100\t" + mask + "\t0\t0\t0\n";
}

// A row of the IPv6 table, which has no header: an all-zero destination with prefix length 00 is
// the default route.
std::string Ipv6DefaultRoute(const char* iface) {
    return std::string(32, '0') + " 00 " + std::string(32, '0') + " 00 fe800000000000000000000000000001 00000400 00000001 00000000 00000003 " +
           iface + "\n";
}

TEST(ReachabilityTest, DefaultRouteThroughAnInterfaceWithAnAddress) {
    const NetworkInterfaceState lo{"lo", true, true, true};
    const NetworkInterfaceState eth{"eth0", true, false, true};
    const NetworkInterfaceState ethDown{"eth0", false, false, true};
    const NetworkInterfaceState ethBare{"eth0", true, false, false};
    const NetworkInterfaceState wwan{"wwan0", true, false, true};
    const std::string ethDefault = kRouteTitles + Route("eth0", "00000000", "0003", "00000000");
    const std::string ethLocalOnly = kRouteTitles + Route("eth0", "0001A8C0", "0001", "00FFFFFF");
    // 0002 is 0003 without its lowest bit, the one that marks a route as up.
    const std::string ethDefaultDown = kRouteTitles + Route("eth0", "00000000", "0002", "00000000");
    const std::string wwanDefault = kRouteTitles + Route("wwan0", "00000000", "0003", "00000000");
    // The modem's row comes first, so taking the first default route would give the wrong verdict.
    const std::string both = wwanDefault + Route("eth0", "00000000", "0003", "00000000");

    struct Case {
        const char* name;
        std::vector<NetworkInterfaceState> interfaces;
        std::string v4;
        std::string v6;
        NetworkReachability expected;
    } cases[] = {
        {"cable", {lo, eth}, ethDefault, "", NetworkReachability::ReachableViaLocalAreaNetwork},
        {"only loopback", {lo}, kRouteTitles, "", NetworkReachability::NotReachable},
        {"no default route", {lo, eth}, ethLocalOnly, "", NetworkReachability::NotReachable},
        {"route not up", {lo, eth}, ethDefaultDown, "", NetworkReachability::NotReachable},
        {"interface down", {lo, ethDown}, ethDefault, "", NetworkReachability::NotReachable},
        {"no address", {lo, ethBare}, ethDefault, "", NetworkReachability::NotReachable},
        {"modem", {lo, wwan}, wwanDefault, "", NetworkReachability::ReachableViaCarrierDataNetwork},
        {"modem and cable", {lo, wwan, eth}, both, "", NetworkReachability::ReachableViaLocalAreaNetwork},
        {"IPv6 only", {lo, eth}, kRouteTitles, Ipv6DefaultRoute("eth0"), NetworkReachability::ReachableViaLocalAreaNetwork},
        {"garbage tables", {lo, eth}, "nonsense\n\x01\x02", "half a line", NetworkReachability::NotReachable},
    };
    for (const auto& c : cases) EXPECT_EQ(ClassifyReachability(c.interfaces, c.v4, c.v6), c.expected) << c.name;
}

}  // namespace
}  // namespace engine
