/*
 * Checks the server's digest login from two sides: with curl as an independent client, and with
 * the test client, where each header can be built by hand. The curl tests read the text of the
 * responses and are skipped when curl is not installed. The hand-built ones fetch a challenge
 * first and then choose the nonce count, password and uri of each request themselves. The count
 * has to rise with each request under one nonce, so the numbers passed to Header are part of what
 * is tested.
 */
#include <gtest/gtest.h>

#include "tests/server/Subprocess.h"
#include "tests/server/TestSupport.h"

namespace ovf::server::testing {
namespace {

class ServerDigestHttp : public ServerTest {
 protected:
  // The login is fixed here because the curl commands below spell it out; a change has to be made
  // in both places.
  void SetUp() override {
    auto options = FixtureOptions(dir, clock);
    options.user = "bakker";
    options.password = "geheim";
    StartServer(options);
  }
  // Status line, headers and body of one curl call; -i shows the headers of every response.
  std::string Curl(const std::string& credentials, const std::string& target) {
    std::string command = "curl -sS -i --max-time 20 ";
    // Without credentials the digest option is left out too, so curl makes one request and stops
    // at the 401. Both arguments are put between single quotes for the shell and must not contain
    // one themselves.
    if (!credentials.empty()) command += "--digest -u '" + credentials + "' ";
    return RunCommand(command + "'" + server.BaseAddress() + target + "'");
  }
};

TEST_F(ServerDigestHttp, CurlWithDigestGetsTheHomeFeed) {
  if (!HasProgram("curl")) GTEST_SKIP() << "curl is not installed";
  std::string output = Curl("bakker:geheim", kApi + "home");
  EXPECT_NE(output.find("HTTP/1.1 401"), std::string::npos) << "curl first draws the challenge";
  // The output holds two responses, the challenge and the real answer, so the last status line is
  // the one that counts. Twelve characters cover "HTTP/1.1 200".
  auto last = output.rfind("HTTP/1.1 ");
  ASSERT_NE(last, std::string::npos) << output;
  EXPECT_EQ(output.substr(last, 12), "HTTP/1.1 200") << output;
  // The search for the blank line starts at the last response, as the challenge has one of its
  // own. The 4 skips the two line ends themselves.
  auto body = output.substr(output.find("\r\n\r\n", last) + 4);
  auto json = Json::Parse(body);
  ASSERT_TRUE(json) << body;
  EXPECT_TRUE(json->Find("categorized_recipes"));
}

TEST_F(ServerDigestHttp, CurlWithoutOrWithWrongCredentialsGetsTheChallenge) {
  if (!HasProgram("curl")) GTEST_SKIP() << "curl is not installed";
  // No login, a wrong password and an unknown user must all get the same kind of answer.
  for (std::string credentials : {"", "bakker:fout", "iemand:geheim"}) {
    std::string output = Curl(credentials, kApi + "home");
    auto last = output.rfind("HTTP/1.1 ");
    ASSERT_NE(last, std::string::npos) << output;
    EXPECT_EQ(output.substr(last, 12), "HTTP/1.1 401") << credentials;
    auto header = output.find("WWW-Authenticate: Digest realm=\"Ovenfeest\", nonce=\"", last);
    EXPECT_NE(header, std::string::npos) << output;
    // The search goes on from the header found above. If that was not found, it starts at npos and
    // fails as well.
    EXPECT_NE(output.find("qop=\"auth\", algorithm=MD5", header), std::string::npos) << output;
  }
}

TEST_F(ServerDigestHttp, CurlDigestWorksOnQueriesAndPosts) {
  if (!HasProgram("curl")) GTEST_SKIP() << "curl is not installed";
  int status = 0;
  // -g stops curl from reading the square brackets as a range pattern. --fail turns an HTTP error
  // into a non-zero exit status, which is what the status check relies on.
  std::string body = RunCommand("curl -sS -g --fail --max-time 20 --digest -u bakker:geheim '" + server.BaseAddress() +
                                    kApi + "search/?orderings[rating]=desc&offset=0'",
                                &status);
  EXPECT_EQ(status, 0) << body;
  EXPECT_TRUE(Json::Parse(body)) << body;
  // -d makes this a POST and labels the body as form data by default, so the server has to read
  // the JSON whatever the content type says.
  body = RunCommand("curl -sS --fail --max-time 20 --digest -u bakker:geheim -d '{\"keywords\":[\"appel\"]}' '" +
                        server.BaseAddress() + kApi + "search'",
                    &status);
  EXPECT_EQ(status, 0) << body;
  EXPECT_EQ(Json::Parse(body).value_or(Json())["total"].AsInt(), 1) << body;
}

// The same header is sent twice, so the second request repeats nonce count 1 and is refused. Count
// 2 then succeeds, which shows that the refusal does not shut out the client's next request.
TEST_F(ServerDigestHttp, ReplayedNonceCountIsRefused) {
  ASSERT_TRUE(client->FetchChallenge());
  std::string header = client->Header("GET", kApi + "home", 1);
  auto first = client->Send("GET", kApi + "home", "", header);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->status, 200);
  auto replay = client->Send("GET", kApi + "home", "", header);
  ASSERT_TRUE(replay);
  EXPECT_EQ(replay->status, 401);
  EXPECT_TRUE(ParseChallenge(replay->get_header_value("WWW-Authenticate"))) << "a fresh challenge comes with it";
  auto next = client->Send("GET", kApi + "home", "", client->Header("GET", kApi + "home", 2));
  ASSERT_TRUE(next);
  EXPECT_EQ(next->status, 200);
}

// The three requests use counts 1, 2 and 3, so none of the refusals can be put down to a repeated
// count.
TEST_F(ServerDigestHttp, WrongPasswordAndForeignUriAreRefused) {
  ASSERT_TRUE(client->FetchChallenge());
  auto wrong = client->Send("GET", kApi + "home", "", client->Header("GET", kApi + "home", 1, "fout"));
  ASSERT_TRUE(wrong);
  EXPECT_EQ(wrong->status, 401);
  // The header is computed for photo-frames but sent with a request for home, so a login made for
  // one address cannot be used for another.
  auto foreign = client->Send("GET", kApi + "home", "", client->Header("GET", kApi + "photo-frames", 2));
  ASSERT_TRUE(foreign);
  EXPECT_EQ(foreign->status, 401);
  // The app uses the full address as the uri when it asks for a picture by its address.
  auto picture = client->Send("GET", kApi + "media/recipes/r1.jpg", "",
                              client->Header("GET", server.BaseAddress() + kApi + "media/recipes/r1.jpg", 3));
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->status, 200);
}

// An hour on, the old nonce is refused although count 2 is the next in turn, so its age is the
// only reason left. The 401 carries a different nonce.
TEST_F(ServerDigestHttp, ExpiredNonceDrawsANewChallenge) {
  ASSERT_TRUE(client->FetchChallenge());
  auto fresh = client->Send("GET", kApi + "home", "", client->Header("GET", kApi + "home", 1));
  ASSERT_TRUE(fresh);
  EXPECT_EQ(fresh->status, 200);
  std::string oldNonce = client->challenge().nonce;
  clock.Advance(std::chrono::seconds(3600));
  auto expired = client->Send("GET", kApi + "home", "", client->Header("GET", kApi + "home", 2));
  ASSERT_TRUE(expired);
  EXPECT_EQ(expired->status, 401);
  auto challenge = ParseChallenge(expired->get_header_value("WWW-Authenticate"));
  ASSERT_TRUE(challenge);
  EXPECT_NE(challenge->nonce, oldNonce);
  // The client has to be given the new challenge by hand, after which the count starts again at 1.
  client->set_challenge(*challenge);
  auto again = client->Send("GET", kApi + "home", "", client->Header("GET", kApi + "home", 1));
  ASSERT_TRUE(again);
  EXPECT_EQ(again->status, 200);
}

TEST_F(ServerDigestHttp, UnprotectedPartsNeedNoCredentials) {
  auto data = client->Send("GET", "/content/public/interactivevideo/0a1b2c3d-0000-4000-8000-000000000001/data.json", "", "");
  ASSERT_TRUE(data);
  EXPECT_EQ(data->status, 200);
}

}  // namespace
}  // namespace ovf::server::testing
