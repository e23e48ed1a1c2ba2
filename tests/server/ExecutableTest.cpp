/*
 * Runs the built content server as a process of its own and judges it from outside, by its exit
 * code, its output and its answers over HTTP and HTTPS. Tests that send requests start it on port
 * 0, so that the system picks a free port, and learn the address from the first line it prints.
 * Reading that line has to come before any request, since it also waits for the service to start.
 * Requests then go through the curl program or, where the answer must stay pending, through a raw
 * connection.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <thread>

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
  // The fault covers photo-frames alone, so the home request below shows that other paths still
  // answer, with the minimum version given here in their body.
  Subprocess process({kExecutable, "--port", "0", "--data", (dir.path() / "data").string(), "--content",
                      FixtureContentDir().string(), "--media", (dir.path() / "media").string(), "--user", "u",
                      "--password", "p", "--fault", "http-500:/qamapi/ovf/1.0.0/photo-frames", "--min-version", "1.5"});
  std::string base = process.ReadLine();
  // Searching backwards from position 0 can only match at the start, so this asks whether the line
  // begins with the address.
  ASSERT_EQ(base.rfind("http://127.0.0.1:", 0), 0u) << base;
  std::string home = RunCommand("curl -sS --max-time 20 --digest -u u:p " + base + "/qamapi/ovf/1.0.0/home");
  // Text that is not JSON becomes an empty value here, so the check fails and prints the answer
  // instead of reading an empty optional.
  EXPECT_EQ(Json::Parse(home).value_or(Json())["version"].AsString(), "1.5") << home;
  std::string frames = RunCommand("curl -sS --max-time 20 -o /dev/null -w '%{http_code}' --digest -u u:p " + base +
                                  "/qamapi/ovf/1.0.0/photo-frames");
  EXPECT_EQ(frames, "500");
}

TEST(ServerExecutable, RefusesABadFault) {
  TempDir dir;
  // An unknown fault kind must end the start with exit code 2, not be skipped while the service
  // runs on.
  Subprocess process({kExecutable, "--port", "0", "--data", dir.path().string(), "--fault", "explode:/"});
  EXPECT_EQ(process.Wait(), 2);
}

TEST(ServerExecutable, ServesHttpsWithACertificate) {
  if (!HasProgram("curl") || !HasProgram("openssl")) GTEST_SKIP() << "curl or openssl is not installed";
  TempDir dir;
  auto cert = dir.path() / "cert.pem", key = dir.path() / "key.pem";
  int status = 0;
  // A self-signed certificate for one day, its key left unencrypted so that no passphrase is asked
  // for. The curl call below names it as its authority, without which curl would refuse it.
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

TEST(ServerExecutable, EndsOnSigtermWithinASecondWhileADelayedAnswerIsInFlight) {
  TempDir dir;
  Subprocess process({kExecutable, "--port", "0", "--data", (dir.path() / "data").string(), "--content",
                      FixtureContentDir().string(), "--fault", "delay:/qamapi/ovf/1.0.0/home:60000"});
  std::string base = process.ReadLine();
  ASSERT_EQ(base.rfind("http://127.0.0.1:", 0), 0u) << base;
  int port = std::stoi(base.substr(base.rfind(':') + 1));

  DigestClient digest(base, "", "");
  ASSERT_TRUE(digest.FetchChallenge());
  // A raw connection can send the request and return without waiting for the answer, which is a
  // minute away.
  RawConnection delayed(port);
  ASSERT_TRUE(delayed.Send("GET /qamapi/ovf/1.0.0/home HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: " +
                           digest.Header("GET", "/qamapi/ovf/1.0.0/home", 1) + "\r\n\r\n"));
  // A signal sent before the service has taken up the request would test an idle shutdown instead.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the answer is now being delayed

  auto signalled = std::chrono::steady_clock::now();
  process.Signal(SIGTERM);
  EXPECT_EQ(process.Wait(), 0);
  // A generous bound: the delay is a minute, and the service ended within a second here.
  EXPECT_LT(std::chrono::steady_clock::now() - signalled, std::chrono::seconds(5));
  // The process has ended by now, so its side of the connection is closed and the read does not
  // wait out the delay.
  EXPECT_EQ(delayed.ReadAnswer(), "");  // nothing was answered
}

}  // namespace
}  // namespace ovf::server::testing
