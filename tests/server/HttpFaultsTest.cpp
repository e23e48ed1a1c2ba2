/*
 * Switches on deliberate server faults and checks what a client then sees: errors, damaged JSON,
 * odd pictures, dropped connections and unusable challenges. Faults are set directly on the server
 * object or through its admin address, and apply to request paths that start with the given one. A
 * recording function takes the place of the real sleep, so delays are verified without slowing the
 * tests.
 */
#include <gtest/gtest.h>

#include <mutex>

#include "tests/server/TestSupport.h"

namespace ovf::server::testing {
namespace {

class ServerFaultsHttp : public ServerTest {
 protected:
  void SetUp() override {
    auto options = FixtureOptions(dir, clock);
    // Delays are recorded instead of waited for.
    options.sleep = [this](std::chrono::milliseconds duration) {
      // The server may call this on a thread of its own while the test reads the list, so both
      // sides take the lock.
      std::lock_guard lock(mutex);
      slept.push_back(duration);
    };
    StartServer(options);
  }
  // Replaces the whole list of faults, so a fault from an earlier step cannot affect the next one.
  void Only(Fault fault) { server.Faults().Set({std::move(fault)}); }

  std::mutex mutex;
  std::vector<std::chrono::milliseconds> slept;
};

// One fault after another is set on the same server, and each step relies on Only having removed
// the previous one.
TEST_F(ServerFaultsHttp, EachFaultDoesWhatItSays) {
  const std::string home = kApi + "home";
  const std::string picture = kApi + "media/recipes/r1.jpg";

  Only({FaultKind::Delay, home, 1500});
  EXPECT_EQ(client->Get(home)->status, 200);
  {
    std::lock_guard lock(mutex);
    // Comparing the whole list also shows that the delay was asked for exactly once.
    EXPECT_EQ(slept, (std::vector<std::chrono::milliseconds>{std::chrono::milliseconds(1500)}));
  }

  Only({FaultKind::Http500, home});
  auto error = client->Get(home);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->status, 500);
  EXPECT_EQ(error->body.rfind("<!DOCTYPE html>", 0), 0u);

  Only({FaultKind::MalformedJson, home});
  auto malformed = client->Get(home);
  ASSERT_TRUE(malformed);
  // The damaged body still opens like an object, so a client that looks only at the first
  // character would take it for JSON.
  EXPECT_EQ(malformed->body.front(), '{');
  EXPECT_FALSE(Json::Parse(malformed->body));

  Only({FaultKind::ErrorRecord, home});
  EXPECT_FALSE(JsonBody(client->Get(home)).value_or(Json())["error"].AsString().empty());

  Only({FaultKind::MinVersion, home, 0, "9.9"});
  EXPECT_EQ(JsonBody(client->Get(home)).value_or(Json())["version"].AsString(), "9.9");
  EXPECT_FALSE(JsonBody(client->Get(kApi + "photo-frames")).value_or(Json()).Find("version")) << "other paths keep theirs";

  // The fault path is a prefix, so it covers each picture below media/.
  Only({FaultKind::TinyPicture, kApi + "media/"});
  auto tiny = client->Get(picture);
  ASSERT_TRUE(tiny);
  // The size is asserted before bytes 16 to 23 are taken, because substr throws when it starts
  // past the end.
  ASSERT_GE(tiny->body.size(), 24u);
  EXPECT_EQ(tiny->body.substr(1, 3), "PNG");
  // In a PNG these eight bytes are the width and height, each with the highest byte first. The
  // length 8 is passed because the text contains zero bytes, at which a plain C string would end.
  EXPECT_EQ(tiny->body.substr(16, 8), std::string("\0\0\0\x08\0\0\0\x08", 8)) << "8 x 8 pixels";

  Only({FaultKind::UndecodablePicture, kApi + "media/"});
  auto undecodable = client->Get(picture);
  ASSERT_TRUE(undecodable);
  EXPECT_EQ(undecodable->get_header_value("Content-Type"), "image/jpeg");
  // The answer is still labelled as a JPEG, but the fixture's picture text must be gone from it.
  EXPECT_EQ(undecodable->body.find("picture of an apple pie"), std::string::npos);

  Only({FaultKind::DropConnection, home});
  auto dropped = client->Get(home);
  EXPECT_FALSE(dropped) << "the body ends before its announced length";

  for (auto kind : {FaultKind::UnquotedQop, FaultKind::MissingNonce}) {
    Only({kind, kApi});
    auto challenged = client->Get(home);  // the client answers once and gets the same form again
    ASSERT_TRUE(challenged);
    EXPECT_EQ(challenged->status, 401);
    std::string header = challenged->get_header_value("WWW-Authenticate");
    EXPECT_EQ(header.rfind("Digest realm=\"Ovenfeest\"", 0), 0u) << header;
    // Both forms are challenges that the client's parser must reject. The next check tells them
    // apart: only the first has qop=auth without quotes.
    EXPECT_FALSE(ParseChallenge(header)) << header;
    EXPECT_EQ(header.find("qop=auth") != std::string::npos, kind == FaultKind::UnquotedQop) << header;
  }

  // With the list cleared, the same server answers normally again.
  server.Faults().Clear();
  EXPECT_EQ(client->Get(home)->status, 200);
}

TEST_F(ServerFaultsHttp, FaultsLimitedInNumberEndByThemselves) {
  // The last field limits how often the fault applies. With 1, the first request gets the 500 and
  // the second the normal answer.
  Only({FaultKind::Http500, kApi + "home", 0, "", 1});
  EXPECT_EQ(client->Get(kApi + "home")->status, 500);
  EXPECT_EQ(client->Get(kApi + "home")->status, 200);
}

// The same switches work over HTTP: a POST replaces the list and returns it, and a GET shows it.
TEST_F(ServerFaultsHttp, AdminEndpointSwitchesFaults) {
  httplib::Client http(server.BaseAddress());
  auto set = http.Post("/admin/faults",
                       R"({"faults":[{"kind":"http-500","path":"/qamapi/ovf/1.0.0/home"},{"kind":"delay","path":"/","delay_ms":20}]})",
                       "application/json");
  ASSERT_TRUE(set);
  EXPECT_EQ(set->status, 200);
  EXPECT_EQ(JsonBody(set).value_or(Json())["faults"].Items().size(), 2u);
  EXPECT_EQ(client->Get(kApi + "home")->status, 500);
  // This path matches only the delay on "/", so the answer is normal. The 20 ms are recorded by
  // the fixture's sleep function.
  EXPECT_EQ(client->Get(kApi + "photo-frames")->status, 200);

  auto bad = http.Post("/admin/faults", R"({"faults":[{"kind":"explode"}]})", "application/json");
  ASSERT_TRUE(bad);
  EXPECT_EQ(bad->status, 400);
  // Two faults are still listed, so the body is checked as a whole before the current list is
  // touched.
  EXPECT_EQ(server.Faults().List().size(), 2u) << "a refused body changes nothing";

  // An empty list is a valid body and switches the faults off.
  auto clear = http.Post("/admin/faults", R"({"faults":[]})", "application/json");
  ASSERT_TRUE(clear);
  EXPECT_EQ(clear->status, 200);
  EXPECT_EQ(client->Get(kApi + "home")->status, 200);
  auto list = http.Get("/admin/faults");
  ASSERT_TRUE(list);
  EXPECT_TRUE(JsonBody(list).value_or(Json())["faults"].Items().empty());
}

}  // namespace
}  // namespace ovf::server::testing
