#include <gtest/gtest.h>

#include "tests/server/Subprocess.h"
#include "tests/server/TestSupport.h"

namespace ovf::server::testing {
namespace {

const std::string kExecutable = OVF_CONTENT_SERVER_EXE;

TEST(ServerExecutable, HelpNamesTheOptions) {
  std::string output;
  Subprocess help({kExecutable, "--help"});
  EXPECT_EQ(help.Wait(&output), 0);
  for (const char* option : {"--port", "--data", "--content", "--media", "--tls-cert", "--tls-key", "--user",
                             "--password", "--api-key", "--min-version", "--fault"}) {
    EXPECT_NE(output.find(option), std::string::npos) << option;
  }
}

TEST(ServerExecutable, PrintsItsAddressAndAppliesCommandLineFaults) {
  if (!HasProgram("curl")) GTEST_SKIP() << "curl is not installed";
  TempDir dir;
  Subprocess process({kExecutable, "--port", "0", "--data", (dir.path() / "data").string(), "--content",
                      FixtureContentDir().string(), "--media", (dir.path() / "media").string(), "--user", "u",
                      "--password", "p", "--fault", "http-500:/qamapi/ovf/1.0.0/photo-frames", "--min-version", "1.5"});
  std::string base = process.ReadLine();
  ASSERT_EQ(base.rfind("http://127.0.0.1:", 0), 0u) << base;
  std::string home = RunCommand("curl -sS --max-time 20 --digest -u u:p " + base + "/qamapi/ovf/1.0.0/home");
  EXPECT_EQ(Json::Parse(home).value_or(Json())["version"].AsString(), "1.5") << home;
  std::string frames = RunCommand("curl -sS --max-time 20 -o /dev/null -w '%{http_code}' --digest -u u:p " + base +
                                  "/qamapi/ovf/1.0.0/photo-frames");
  EXPECT_EQ(frames, "500");
}

TEST(ServerExecutable, RefusesABadFault) {
  TempDir dir;
  Subprocess process({kExecutable, "--port", "0", "--data", dir.path().string(), "--fault", "explode:/"});
  EXPECT_EQ(process.Wait(), 2);
}

TEST(ServerExecutable, ServesHttpsWithACertificate) {
  if (!HasProgram("curl") || !HasProgram("openssl")) GTEST_SKIP() << "curl or openssl is not installed";
  TempDir dir;
  auto cert = dir.path() / "cert.pem", key = dir.path() / "key.pem";
  int status = 0;
  RunCommand("openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 -keyout " + key.string() +
                 " -out " + cert.string() + " 2>/dev/null",
             &status);
  ASSERT_EQ(status, 0);
  Subprocess process({kExecutable, "--port", "0", "--data", (dir.path() / "data").string(), "--content",
                      FixtureContentDir().string(), "--tls-cert", cert.string(), "--tls-key", key.string()});
  std::string base = process.ReadLine();
  ASSERT_EQ(base.rfind("https://127.0.0.1:", 0), 0u) << base;
  std::string body = RunCommand("curl -sS --max-time 20 --cacert " + cert.string() + " --digest -u : " + base +
                                "/qamapi/ovf/1.0.0/photo-frames");
  EXPECT_TRUE(Json::Parse(body).value_or(Json()).Find("photo_frames")) << body;
}

}  // namespace
}  // namespace ovf::server::testing
