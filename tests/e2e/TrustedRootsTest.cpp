// The content service of a private deployment speaks HTTPS with a certificate of its own authority:
// the configured "ca_file" lets the app trust it, and without it the app refuses the connection.
#include "app/core/Configuration.h"
#include "app/core/Settings.h"
#include "app/ui/ViewsManager.h"
#include "tests/e2e/AppTest.h"
#include "tests/engine/io/TestCertificates.h"

namespace ovf::test {
namespace {

class TrustedRootsTest : public AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        certificates = engine::MakeTestCertificates(dataDir.path().string());
        serverOptions.tlsCert = certificates.serverCertFile;
        serverOptions.tlsKey = certificates.serverKeyFile;
    }
    void TearDown() override {
        AppTest::TearDown();
        Settings::Configure(Configuration());
    }
    void ConfigureCaFile(const std::string& file) {
        Configuration configuration;
        configuration.Set("ca_file", file);
        Settings::Configure(configuration);
    }
    engine::TestCertificates certificates;
};

TEST_F(TrustedRootsTest, TheConfiguredAuthorityLetsTheHomeFeedArriveOverHttps) {
    ConfigureCaFile(certificates.caFile);
    StartApp();
    ASSERT_EQ(Settings::HOST_URL().rfind("https://", 0), 0u) << Settings::HOST_URL();
    ASSERT_TRUE(RunFramesUntil([&] { return ViewIsShown(View::MAIN_MENU_VIEW); }));
    EXPECT_EQ(PopupHeader(), "");
}

TEST_F(TrustedRootsTest, WithoutTheAuthorityTheConnectionIsRefused) {
    ConfigureCaFile("");
    StartApp();
    ASSERT_TRUE(RunFramesUntil([&] { return PopupFullyOpen(); }));
    EXPECT_NE(PopupHeader(), "");
}

}  // namespace
}  // namespace ovf::test
