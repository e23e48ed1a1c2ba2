// The program itself as `make demo` runs it without a display: the built-in content service, the
// headless window and the scripted tour, every step passing and every screenshot written.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/core/Settings.h"
#include "app/launch/RunApp.h"
#include "server/ContentServer.h"
#include "tests/server/TestSupport.h"

namespace ovf::test {
namespace {

// A machine configured for the real content API: the demo still speaks to its own service with that
// service's credentials, so the tour finds the home feed, not the error view.
TEST(DemoTourTest, RunsTheTourHeadlessAgainstTheBuiltInService) {
    server::testing::TempDir dir;
    const std::string script = std::string(OVF_SOURCE_DIR) + "/assets/demo/tour.script";
    // OVF_TEST_SCREENSHOTS keeps the tour's pictures for looking at.
    const char* keep = std::getenv("OVF_TEST_SCREENSHOTS");
    const std::string out = keep && *keep ? std::string(keep) + "/tour" : (dir.path() / "shots").string();
    const std::string data = (dir.path() / "data").string();
    std::vector<std::string> args = {"ovenfeest", "--demo", "--headless", "--script", script, "--out", out, "--data-dir", data,
                                     "--log-level", "warn", "--set", "digest_user=bakker", "--set",
                                     "digest_password=geheim", "--set",
                                     "kvq_player_api_key=00000000000000000000000000000000"};
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    ASSERT_EQ(RunApp(static_cast<int>(argv.size()), argv.data()), 0);
    for (const char* shot : {"01-splash", "02-main-menu", "02a-feed-scrolled", "03-recipe", "03b-row-swiped", "04-videos", "06-close-app-question", "07-still-open"})
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(out) / (std::string(shot) + ".png"))) << shot;
    EXPECT_EQ(Settings::DIGEST_USER(), "");
    EXPECT_EQ(Settings::DIGEST_PASSWORD(), "");
    EXPECT_EQ(Settings::KVQ_PLAYER_API_KEY(), server::kDefaultPlayerApiKey);
}

TEST(DemoTourTest, PreviewsATemplateAndRefusesBadOptions) {
    server::testing::TempDir dir;
    const std::string out = (dir.path() / "alert.png").string();
    std::vector<std::string> args = {"ovenfeest", "--layout-preview", "UI/Popups/ConfirmPopup", "--size", "414x320", "--out", out};
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    EXPECT_EQ(RunApp(static_cast<int>(argv.size()), argv.data()), 0);
    EXPECT_TRUE(std::filesystem::is_regular_file(out));

    std::vector<std::string> bad = {"ovenfeest", "--layout-preview", "UI/Popups/ConfirmPopup", "--size", "wide"};
    argv.clear();
    for (auto& arg : bad) argv.push_back(arg.data());
    EXPECT_NE(RunApp(static_cast<int>(argv.size()), argv.data()), 0);
}

}  // namespace
}  // namespace ovf::test
