/*
 * Tests the address filter and the static Platform interface: accepted addresses go on to the
 * installed opener, refused ones return false without reaching it, and a pinned reachability is
 * what gets reported. Since the opener and the pin outlast a single test, each is reset by the
 * test that set it.
 */
#include "engine/platform/Platform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/OpenUrl.h"

namespace engine {
namespace {

TEST(OpenUrlTest, OnlyWebAndMailAddressesMayBeOpened) {
    struct Case {
        const char* address;
        bool openable;
    } cases[] = {
        {"https://www.example.nl/recepten", true},
        {"http://example.nl", true},
        {"HTTPS://Example.nl/?q=taart#top", true},
        {"mailto:bakker@example.nl", true},
        {"file:///etc/passwd", false},
        {"file://localhost/home", false},
        {"ovenfeest://recipe/12", false},
        {"javascript:alert(1)", false},
        {"intent://scan#Intent;end", false},
        {"ftp://example.nl/", false},
        {"https:", false},
        {"https:///path-without-host", false},
        {"http:example.nl", false},
        {"mailto:", false},
        {"https://example.nl/a b", false},
        {"https://example.nl/\nfile:///etc", false},
        {"--help", false},
        {"", false},
        {"/usr/bin/xterm", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsOpenableUrl(c.address), c.openable) << c.address;
}

TEST(OpenUrlTest, RefusedAddressesNeverReachTheOpener) {
    std::vector<std::string> opened;
    // Replaces the opener with one that only notes the address, so the test launches nothing and
    // can compare exactly what got through, in order.
    Platform::SetUrlOpener([&](const std::string& address) {
        opened.push_back(address);
        return true;
    });
    EXPECT_TRUE(Platform::OpenURL("https://example.nl/privacy"));
    EXPECT_TRUE(Platform::OpenURL("mailto:vragen@example.nl"));
    EXPECT_FALSE(Platform::OpenURL("file:///home/user/.ssh/id_rsa"));
    EXPECT_FALSE(Platform::OpenURL("ovenfeest://open"));
    // Taken out while opened still exists; left in place, the lambda would hold a reference to a
    // vector that is gone.
    Platform::SetUrlOpener(nullptr);
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.nl/privacy", "mailto:vragen@example.nl"}));
}

TEST(PlatformTest, VersionPlatformAndReachabilityOverride) {
    EXPECT_EQ(Platform::version(), OVF_VERSION);
    EXPECT_FALSE(Platform::version().empty());
    EXPECT_EQ(Platform::kind(), RuntimePlatform::LinuxDesktop);
    // Pinning each value in turn shows that a new override replaces the previous one without a
    // reset in between.
    for (auto pinned : {NetworkReachability::NotReachable, NetworkReachability::ReachableViaCarrierDataNetwork,
                        NetworkReachability::ReachableViaLocalAreaNetwork}) {
        Platform::SetReachabilityOverride(pinned);
        EXPECT_EQ(Platform::internetReachability(), pinned);
    }
    // Removes the pin, so the call below takes a real reading. Its result depends on the machine
    // and is therefore not compared.
    Platform::SetReachabilityOverride(std::nullopt);
    Platform::internetReachability();  // the system's own reading: whatever it is, it must not fail
}

}  // namespace
}  // namespace engine
