/*
 * Checks which addresses may be handed to the system, that OpenURL applies that rule before
 * calling the opener, and the version, platform and reachability readings. The opener and the
 * reachability override are static state of Application, so the tests that replace them put them
 * back before they end.
 */
#include "engine/platform/Application.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/OpenUrl.h"

namespace engine {
namespace {

TEST(OpenUrlTest, OnlyWebAndMailAddressesMayBeOpened) {
    // The accepted rows show that the scheme is matched without regard to case. Among the refused
    // ones, a web address needs both slashes and a host, mailto needs a recipient, and a space or
    // line break anywhere rules the address out.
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
    Application::SetUrlOpener([&](const std::string& address) {
        opened.push_back(address);
        return true;
    });
    EXPECT_TRUE(Application::OpenURL("https://example.nl/privacy"));
    EXPECT_TRUE(Application::OpenURL("mailto:vragen@example.nl"));
    EXPECT_FALSE(Application::OpenURL("file:///home/user/.ssh/id_rsa"));
    EXPECT_FALSE(Application::OpenURL("ovenfeest://open"));
    // The lambda refers to the local vector, so it must be removed before this test returns.
    Application::SetUrlOpener(nullptr);
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.nl/privacy", "mailto:vragen@example.nl"}));
}

TEST(ApplicationTest, VersionPlatformAndReachabilityOverride) {
    EXPECT_EQ(Application::version(), OVF_VERSION);
    EXPECT_FALSE(Application::version().empty());
    EXPECT_EQ(Application::platform(), RuntimePlatform::LinuxDesktop);
    for (auto pinned : {NetworkReachability::NotReachable, NetworkReachability::ReachableViaCarrierDataNetwork,
                        NetworkReachability::ReachableViaLocalAreaNetwork}) {
        Application::SetReachabilityOverride(pinned);
        EXPECT_EQ(Application::internetReachability(), pinned);
    }
    // An empty optional lifts the override, so later tests in the process don't see the last
    // pinned value.
    Application::SetReachabilityOverride(std::nullopt);
    Application::internetReachability();  // the system's own reading: whatever it is, it must not fail
}

}  // namespace
}  // namespace engine
