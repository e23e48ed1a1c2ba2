#pragma once

// Helpers shared by the content service's tests: temporary folders, a manual clock, a running
// service on the fixture catalogue, and a digest client whose every header is computed here.

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "server/ContentServer.h"
#include "server/Json.h"

namespace ovf::server::testing {

// A folder of its own under the system's temporary folder, removed with the object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

void WriteFile(const std::filesystem::path& file, const std::string& bytes);

// A clock that moves only when told to; the service's threads may read it at any time.
class ManualClock {
 public:
  Clock clock() {
    auto offset = offset_;
    return [offset] { return std::chrono::system_clock::time_point(std::chrono::seconds(1'800'000'000 + offset->load())); };
  }
  void Advance(std::chrono::seconds seconds) { *offset_ += seconds.count(); }

 private:
  std::shared_ptr<std::atomic<long long>> offset_ = std::make_shared<std::atomic<long long>>(0);
};

std::filesystem::path FixtureContentDir();

// The options of a service on the fixture catalogue with its data and media in `dir`.
ContentServerOptions FixtureOptions(const TempDir& dir, ManualClock& clock);

// The values of a 401 challenge.
struct Challenge {
  std::string realm, nonce, qop;
};
std::optional<Challenge> ParseChallenge(const std::string& header);

// A digest client as the app's own: it answers the first challenge, then sends its header from the
// start with a growing nonce count. Everything it sends can also be overridden for precise cases.
class DigestClient {
 public:
  DigestClient(std::string base, std::string user, std::string password);

  httplib::Result Get(const std::string& target);
  httplib::Result Post(const std::string& target, const std::string& body);

  // One request with exactly this Authorization header (or none when empty).
  httplib::Result Send(const std::string& method, const std::string& target, const std::string& body,
                       const std::string& authorization);
  // Draws a challenge with an unauthenticated request and keeps its values; nc starts at 0 again.
  bool FetchChallenge(const std::string& target = "/qamapi/ovf/1.0.0/home");
  // The header the next request would carry, with its nonce count (formatted as eight decimal
  // digits, as the app writes it) and uri given explicitly.
  std::string Header(const std::string& method, const std::string& uri, int nc, const std::string& password) const;
  std::string Header(const std::string& method, const std::string& uri, int nc) const {
    return Header(method, uri, nc, password_);
  }

  const Challenge& challenge() const { return challenge_; }
  void set_challenge(const Challenge& challenge) {
    challenge_ = challenge;
    current_ = challenge;
    nc_ = 0;
  }
  int nc() const { return nc_; }

 private:
  httplib::Result Authenticated(const std::string& method, const std::string& target, const std::string& body);

  std::string base_, user_, password_;
  std::optional<Challenge> current_;
  Challenge challenge_;
  std::string cnonce_ = "1234567";
  int nc_ = 0;
};

// One plain TCP connection to the service from a chosen loopback address (all of 127.0.0.0/8 is
// loopback, so tests can stand for many clients), closed with the object. Every read gives up after
// ten seconds, so no test waits forever on a service that does not answer.
class RawConnection {
 public:
  explicit RawConnection(int port, const std::string& from = "127.0.0.1");
  ~RawConnection();
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  bool connected() const { return connected_; }
  bool Send(const std::string& bytes);
  void ShutDownWriting();
  // Reads one answer with a Content-Length, or an interim one ("HTTP/1.1 100 Continue"), and gives
  // its status line ("HTTP/1.1 200 OK"), the body into `body`; "" when the connection ends first.
  std::string ReadAnswer(std::string* body = nullptr);
  // Sends a GET that asks to keep the connection and reads its answer.
  std::string Get(const std::string& target);
  // True once the far end has closed: a read returns the end of the stream (or a reset).
  bool SeenClosed();

 private:
  int fd_ = -1;
  bool connected_ = false;
  std::string received_;
};

// The body parsed as a JSON object, or nothing.
std::optional<Json> JsonBody(const httplib::Result& result);

}  // namespace ovf::server::testing

#include <gtest/gtest.h>

namespace ovf::server::testing {

// A test with a running service on the fixture catalogue and a digest client for it.
class ServerTest : public ::testing::Test {
 protected:
  void SetUp() override { StartServer(FixtureOptions(dir, clock)); }
  void StartServer(ContentServerOptions options) {
    std::string error;
    ASSERT_TRUE(server.Start(options, &error)) << error;
    client = std::make_unique<DigestClient>(server.BaseAddress(), options.user, options.password);
  }
  // The answer to an authenticated GET, which must be a JSON object.
  Json GetJson(const std::string& target, int status = 200) {
    auto result = client->Get(target);
    EXPECT_TRUE(result) << target;
    if (!result) return Json();
    EXPECT_EQ(result->status, status) << target << ": " << result->body;
    auto json = JsonBody(result);
    EXPECT_TRUE(json) << target << ": " << result->body;
    return json ? *json : Json();
  }
  Json PostJson(const std::string& target, const std::string& body, int status = 200) {
    auto result = client->Post(target, body);
    EXPECT_TRUE(result) << target;
    if (!result) return Json();
    EXPECT_EQ(result->status, status) << target << ": " << result->body;
    auto json = JsonBody(result);
    EXPECT_TRUE(json) << target << ": " << result->body;
    return json ? *json : Json();
  }

  TempDir dir;
  ManualClock clock;
  ContentServer server;
  std::unique_ptr<DigestClient> client;
};

inline const std::string kApi = "/qamapi/ovf/1.0.0/";

}  // namespace ovf::server::testing
