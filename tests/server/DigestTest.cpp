#include <gtest/gtest.h>

#include "server/Digest.h"
#include "tests/server/TestSupport.h"

namespace ovf::server {
namespace {

using testing::ManualClock;

TEST(ServerDigest, Md5MatchesKnownDigests) {
  EXPECT_EQ(Md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(Md5Hex("The quick brown fox jumps over the lazy dog"), "9e107d9d372bb6826bd81d3542a419d6");
}

TEST(ServerDigest, ParsesQuotedAndBareValues) {
  auto params = ParseAuthParams(
      R"(Digest username="a \"b\"", realm="R", uri="/x?y=1,2", qop=auth, nc=00000001, Algorithm=MD5)");
  EXPECT_EQ(params["username"], "a \"b\"");
  EXPECT_EQ(params["uri"], "/x?y=1,2");
  EXPECT_EQ(params["qop"], "auth");
  EXPECT_EQ(params["nc"], "00000001");
  EXPECT_EQ(params["algorithm"], "MD5");
}

TEST(ServerDigest, ChallengeFormsQuoteTheirValues) {
  ManualClock clock;
  DigestAuthenticator digest({"Ovenfeest", "", "", std::chrono::seconds(3600)}, clock.clock());
  auto proper = digest.Challenge();
  EXPECT_TRUE(testing::ParseChallenge(proper));
  EXPECT_NE(proper.find("qop=\"auth\""), std::string::npos);
  EXPECT_NE(proper.find("algorithm=MD5"), std::string::npos);
  EXPECT_FALSE(testing::ParseChallenge(digest.Challenge(ChallengeForm::UnquotedQop)));
  EXPECT_FALSE(testing::ParseChallenge(digest.Challenge(ChallengeForm::MissingNonce)));
}

// A client whose header is built here, against an authenticator on a manual clock.
struct DigestCase : ::testing::Test {
  ManualClock clock;
  DigestAuthenticator digest{{"Ovenfeest", "bakker", "geheim", std::chrono::seconds(3600)}, clock.clock()};
  testing::DigestClient client{"http://unused", "bakker", "geheim"};
  testing::Challenge challenge;

  void SetUp() override {
    auto parsed = testing::ParseChallenge(digest.Challenge());
    ASSERT_TRUE(parsed);
    challenge = *parsed;
    // The client only needs the challenge's values to compute its headers.
    client.set_challenge(challenge);
  }
  DigestVerdict Check(const std::string& header, const std::string& target = "/qamapi/ovf/1.0.0/home") {
    return digest.Verify("GET", target, "127.0.0.1:8080", header);
  }
};

TEST_F(DigestCase, VerdictsForTheCasesAClientMeets) {
  const std::string home = "/qamapi/ovf/1.0.0/home";
  EXPECT_EQ(Check(""), DigestVerdict::Missing);
  EXPECT_EQ(Check("Basic abc"), DigestVerdict::Missing);
  EXPECT_EQ(Check("Digest username=\"bakker\""), DigestVerdict::Malformed);
  EXPECT_EQ(Check(client.Header("GET", home, 1)), DigestVerdict::Accepted);
  EXPECT_EQ(Check(client.Header("GET", home, 1)), DigestVerdict::ReplayedCount);
  EXPECT_EQ(Check(client.Header("GET", home, 3)), DigestVerdict::Accepted);
  EXPECT_EQ(Check(client.Header("GET", home, 2)), DigestVerdict::Accepted) << "a request that overtook another";
  EXPECT_EQ(Check(client.Header("GET", home, 2)), DigestVerdict::ReplayedCount);
  EXPECT_EQ(Check(client.Header("GET", home, 4, "fout")), DigestVerdict::WrongCredentials);
  EXPECT_EQ(Check(client.Header("GET", "/qamapi/ovf/1.0.0/poll", 5)), DigestVerdict::UriMismatch);
  EXPECT_EQ(Check(client.Header("POST", home, 6)), DigestVerdict::WrongCredentials) << "the method is in HA2";
  // The tenth header after a challenge carries 00000010 in decimal, as the app writes it.
  EXPECT_EQ(Check(client.Header("GET", home, 10)), DigestVerdict::Accepted);
  // A full address as the uri, as the app sends for pictures.
  EXPECT_EQ(Check(client.Header("GET", "http://127.0.0.1:8080" + home, 11)), DigestVerdict::Accepted);
  EXPECT_EQ(Check(client.Header("GET", "http://elsewhere:1" + home, 12)), DigestVerdict::UriMismatch);
}

TEST_F(DigestCase, PercentDecodedUriStandsForTheTargetAsSent) {
  // The HTTP library hands the header over percent-decoded; the client hashed the target as sent.
  const std::string sent = "/qamapi/ovf/1.0.0/media/Cr%C3%A8me%20br%C3%BBl%C3%A9e.jpg";
  std::string header = client.Header("GET", sent, 1);
  std::string decoded = header;
  decoded.replace(decoded.find(sent), sent.size(), "/qamapi/ovf/1.0.0/media/Crème brûlée.jpg");
  EXPECT_EQ(Check(decoded, sent), DigestVerdict::Accepted);
  EXPECT_EQ(Check(client.Header("GET", sent, 2), sent), DigestVerdict::Accepted);
}

TEST_F(DigestCase, NoncesExpireAfterTheirLifetime) {
  const std::string home = "/qamapi/ovf/1.0.0/home";
  clock.Advance(std::chrono::seconds(3599));
  EXPECT_EQ(Check(client.Header("GET", home, 1)), DigestVerdict::Accepted);
  clock.Advance(std::chrono::seconds(1));
  EXPECT_EQ(Check(client.Header("GET", home, 2)), DigestVerdict::ExpiredNonce);
}

TEST_F(DigestCase, ManyRequestsInFlightMayArriveFarOutOfOrder) {
  // A screen full of pictures sends over a hundred requests at once; the last one sent may arrive first.
  // (The counts are read as hexadecimal, as the header defines them: 150 is 336 here.)
  const std::string home = "/qamapi/ovf/1.0.0/home";
  EXPECT_EQ(Check(client.Header("GET", home, 150)), DigestVerdict::Accepted);
  EXPECT_EQ(Check(client.Header("GET", home, 1)), DigestVerdict::Accepted);
  EXPECT_EQ(Check(client.Header("GET", home, 1)), DigestVerdict::ReplayedCount);
  EXPECT_EQ(Check(client.Header("GET", home, 2000)), DigestVerdict::Accepted);
  EXPECT_EQ(Check(client.Header("GET", home, 150)), DigestVerdict::ReplayedCount) << "too old to tell from a replay";
}

TEST_F(DigestCase, UnknownNonceIsRefused) {
  challenge.nonce = "00000000000000000000000000000000";
  client.set_challenge(challenge);
  EXPECT_EQ(Check(client.Header("GET", "/qamapi/ovf/1.0.0/home", 1)), DigestVerdict::UnknownNonce);
}

}  // namespace
}  // namespace ovf::server
