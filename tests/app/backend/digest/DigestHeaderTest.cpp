// The pieces of a digest request that need no server: reading a challenge, the client nonce, the
// Authorization header and the methods a request can be built with.

#include <gtest/gtest.h>

#include <set>

#include "app/backend/digest/DigestRequest.h"

namespace ovf {
namespace {

using Method = DigestRequest::RequestMethod;

// An empty expected value is a hit on an empty quoted string, unlike nullptr, where the call has
// to throw.
struct GrabCase {
    const char* name;
    const char* header;
    const char* expected;  // nullptr: not found
};

TEST(DigestHeader, GrabHeaderVarTakesTheFirstQuotedValueOfTheLiteralName) {
    const GrabCase cases[] = {
        {"realm", R"(Digest realm="Ovenfeest", nonce="abc", qop="auth")", "Ovenfeest"},
        {"qop", R"(Digest realm="R", nonce="abc", qop="auth")", "auth"},
        {"realm", R"(Digest realm="", nonce="n")", ""},
        {"nonce", R"(Digest realm="a", nonce="first", nonce="second")", "first"},
        // The name is matched as text: "nonce" is found inside "cnonce" when that comes first.
        {"nonce", R"(Digest cnonce="inner", nonce="outer")", "inner"},
        {"qop", R"(Digest realm="R", nonce="n", qop=auth)", nullptr},
        {"nonce", R"(Digest realm="R", qop="auth")", nullptr},
        {"realm", R"(Digest realm="unterminated)", nullptr},
        // Pattern characters in the name stand for themselves.
        {"re.lm", R"(Digest realm="R")", nullptr},
        {"a+", R"(Digest aa="x", a+="y")", "y"},
        {"realm", "", nullptr},
    };
    for (const auto& c : cases) {
        // Names the case in a failure message, since all cases share the same few checks.
        SCOPED_TRACE(std::string(c.name) + " in " + c.header);
        if (c.expected) {
            EXPECT_EQ(DigestRequest::GrabHeaderVar(c.name, c.header), c.expected);
        } else {
            // Caught by hand instead of with EXPECT_THROW, because the message is checked as well.
            // ADD_FAILURE records the missing error if the call returns.
            try {
                DigestRequest::GrabHeaderVar(c.name, c.header);
                ADD_FAILURE() << "no error";
            } catch (const DigestRequestError& error) {
                EXPECT_EQ(std::string(error.what()), "Header " + std::string(c.name) + " not found");
            }
        }
    }
}

// The value is 4194304 characters long. Without its closing quote the search must run to the end
// and report not found; with the quote added the whole value must come back. A matcher that
// recursed for each character could exhaust the stack here.
TEST(DigestHeader, GrabHeaderVarReadsAHugeHeaderInOnePass) {
    const std::string header = "Digest realm=\"" + std::string(4 << 20, 'x');
    EXPECT_THROW(DigestRequest::GrabHeaderVar("realm", header), DigestRequestError);
    EXPECT_EQ(DigestRequest::GrabHeaderVar("realm", header + "\"").size(), std::size_t{4 << 20});
}

TEST(DigestHeader, ClientNonceHasSixOrSevenDigitsWithinItsRange) {
    std::set<std::string> seen;
    for (int i = 0; i < 2000; ++i) {
        const std::string cnonce = DigestRequest::MakeCnonce();
        // Asserted before std::stol, which throws on text that holds no number.
        ASSERT_TRUE(cnonce.size() == 6 || cnonce.size() == 7) << cnonce;
        ASSERT_EQ(cnonce.find_first_not_of("0123456789"), std::string::npos) << cnonce;
        ASSERT_NE(cnonce[0], '0') << cnonce;
        const long value = std::stol(cnonce);
        ASSERT_GE(value, DigestRequest::CNONCE_MIN);
        // The upper bound is exclusive, the lower one inclusive.
        ASSERT_LT(value, DigestRequest::CNONCE_MAX);
        seen.insert(cnonce);
    }
    // At least 1991 of the 2000 draws must differ. Independent draws may collide now and then, so
    // up to nine repeats pass.
    EXPECT_GT(seen.size(), 1990u);  // drawn afresh each time, not from a fixed sequence
}

// The case matters beyond looks: HA1 and HA2 enter the response hash as hex text, so upper-case
// digits would change the result.
TEST(DigestHeader, Md5IsLowerCaseHex) {
    EXPECT_EQ(DigestRequest::CalculateMd5Hash(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(DigestRequest::CalculateMd5Hash("The quick brown fox jumps over the lazy dog"),
              "9e107d9d372bb6826bd81d3542a419d6");
}

// Gives each test a known challenge in the static state that DigestRequest's functions share, and
// resets it afterwards so that nothing carries over into other tests. The fixed nonce and cnonce
// make the expected hashes computable.
class DigestHeaderState : public ::testing::Test {
  protected:
    void SetUp() override {
        DigestRequest request("http://127.0.0.1:1", "", "");
        // Comes before the fields are filled. The tests also rely on the count starting at zero:
        // the first header must carry nc=00000001.
        DigestRequest::ResetChallenge();
        auto& state = DigestRequest::state();
        state.realm = "Ovenfeest";
        state.nonce = "dcd98b7102dd2f0e8b11d0f600bfb0c093";
        state.qop = "auth";
        state.cnonce = "1234567";
    }
    void TearDown() override { DigestRequest::ResetChallenge(); }
};

TEST_F(DigestHeaderState, AuthorizationHeaderHasTheExactForm) {
    auto www = DigestRequest::CreateWWW_("http://127.0.0.1:1/qamapi/ovf/1.0.0/home", "", Method::GET, false);
    DigestRequest::SetDigestHeader("/qamapi/ovf/1.0.0/home", *www);

    // With an empty user name and password HA1 is the digest of ":" + realm + ":".
    const std::string ha1 = DigestRequest::CalculateMd5Hash(":Ovenfeest:");
    // HA2 covers the method and the path alone, without scheme, host or port.
    const std::string ha2 = DigestRequest::CalculateMd5Hash("GET:/qamapi/ovf/1.0.0/home");
    // The order is HA1, nonce, count, cnonce, qop, HA2, joined by colons; the count is hashed with
    // its leading zeros, just as it is sent.
    const std::string response = DigestRequest::CalculateMd5Hash(
        ha1 + ":dcd98b7102dd2f0e8b11d0f600bfb0c093:00000001:1234567:auth:" + ha2);
    // Compares the whole header, so the order of the fields and the quoting count too: algorithm,
    // qop and nc stand without quotes.
    EXPECT_EQ(www->requestHeaders().Get("Authorization").value_or(""),
              "Digest username=\"\", realm=\"Ovenfeest\", nonce=\"dcd98b7102dd2f0e8b11d0f600bfb0c093\", "
              "uri=\"/qamapi/ovf/1.0.0/home\", algorithm=MD5, response=\"" +
                  response + "\", qop=auth, nc=00000001, cnonce=\"1234567\"");
}

// Ten headers are enough to tell decimal from hexadecimal, which would give 0000000a for the last
// one.
TEST_F(DigestHeaderState, NonceCountIsEightDecimalDigitsAndCountsEveryHeader) {
    std::string last;
    for (int i = 1; i <= 10; ++i) {
        // A new request each round shows that the count belongs to the shared state and not to the
        // request.
        auto www = DigestRequest::CreateWWW_("http://h/x", "", Method::GET, false);
        DigestRequest::SetDigestHeader("/x", *www);
        last = www->requestHeaders().Get("Authorization").value_or("");
    }
    EXPECT_NE(last.find(", nc=00000010, "), std::string::npos) << last;
    EXPECT_EQ(DigestRequest::state().nc, 10);
}

TEST_F(DigestHeaderState, EachMethodIsBuiltAndHashedUnderItsHttpName) {
    struct MethodCase {
        Method method;
        const char* httpName;
        bool texture;
    };
    // GET_TEXTURE is the odd one: it differs from GET as a request but must be sent and hashed as
    // "GET".
    const MethodCase cases[] = {{Method::GET, "GET", false},
                                {Method::PUT, "PUT", false},
                                {Method::POST, "POST", false},
                                {Method::GET_TEXTURE, "GET", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.httpName);
        auto www = DigestRequest::CreateWWW_("http://h/p", "{\"a\":1}", c.method, true);
        EXPECT_EQ(www->methodName(), c.httpName);
        EXPECT_EQ(www->isTextureRequest(), c.texture);
        if (c.texture) {
            // The last argument of CreateWWW_ works inverted for textures: true here means not
            // readable, and the check after the loop passes false and expects readable.
            EXPECT_FALSE(www->wantsReadableTexture());
        }
        if (c.method == Method::PUT || c.method == Method::POST) {
            EXPECT_EQ(www->requestBody(), "{\"a\":1}");
        }
        DigestRequest::SetDigestHeader("/p", *www);
        const std::string header = www->requestHeaders().Get("Authorization").value_or("");
        const std::string ha2 = DigestRequest::CalculateMd5Hash(std::string(c.httpName) + ":/p");
        // SetUp runs once for the whole test, so the count goes on from case to case. It is read
        // after the header is made and padded to eight digits: 3 becomes seven zeros and "3".
        const std::string nc = std::string(8 - std::to_string(DigestRequest::state().nc).size(), '0') +
                               std::to_string(DigestRequest::state().nc);
        const std::string response = DigestRequest::CalculateMd5Hash(
            DigestRequest::CalculateMd5Hash(":Ovenfeest:") + ":dcd98b7102dd2f0e8b11d0f600bfb0c093:" + nc +
            ":1234567:auth:" + ha2);
        // Searches for the response only; the header's full form is checked in
        // AuthorizationHeaderHasTheExactForm.
        EXPECT_NE(header.find("response=\"" + response + "\""), std::string::npos) << header;
    }
    EXPECT_TRUE(
        DigestRequest::CreateWWW_("http://h/p", "", Method::GET_TEXTURE, false)->wantsReadableTexture());
}

TEST(DigestRequestMethods, AnUnknownMethodIsNotImplemented) {
    try {
        // The cast yields a value that is none of the four methods used above, so the call must
        // throw instead of falling back to one of them.
        DigestRequest::CreateWWW_("http://h/p", "", static_cast<Method>(7), false);
        ADD_FAILURE() << "no error";
    } catch (const DigestRequestError& error) {
        EXPECT_EQ(std::string(error.what()), "Method not implemented");
    }
}

}  // namespace
}  // namespace ovf
