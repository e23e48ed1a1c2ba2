// The pieces of the HTTP client that need no server: header lists, error kinds, request headers.
#include <curl/curl.h>
#include <gtest/gtest.h>

#include "engine/io/HttpError.h"
#include "engine/io/HttpHeaders.h"
#include "engine/io/HttpRequest.h"

namespace engine {
namespace {

TEST(HttpHeadersTest, LookupIgnoresCaseAndKeepsEveryValue) {
    HttpHeaders headers;
    headers.Add("WWW-Authenticate", "Digest realm=\"a\"");
    headers.Add("Content-Type", "text/plain");
    headers.Add("www-authenticate", "Basic realm=\"b\"");
    EXPECT_EQ(headers.Get("WWW-AUTHENTICATE"), "Digest realm=\"a\"");
    EXPECT_EQ(headers.GetAll("Www-Authenticate"), (std::vector<std::string>{"Digest realm=\"a\"", "Basic realm=\"b\""}));
    EXPECT_EQ(headers.Get("X-Missing"), std::nullopt);
    headers.Set("content-type", "application/json");
    EXPECT_EQ(headers.GetAll("Content-Type"), std::vector<std::string>{"application/json"});
    headers.Remove("www-authenticate");
    EXPECT_FALSE(headers.Has("WWW-Authenticate"));
}

TEST(HttpErrorTest, CurlResultsMapToKinds) {
    struct Case {
        CURLcode code;
        HttpError kind;
    } cases[] = {
        {CURLE_OK, HttpError::None},
        {CURLE_COULDNT_CONNECT, HttpError::Refused},
        {CURLE_COULDNT_RESOLVE_HOST, HttpError::NameLookup},
        {CURLE_PEER_FAILED_VERIFICATION, HttpError::Tls},
        {CURLE_SSL_CONNECT_ERROR, HttpError::Tls},
        {CURLE_RECV_ERROR, HttpError::Reset},
        {CURLE_PARTIAL_FILE, HttpError::Reset},
        {CURLE_GOT_NOTHING, HttpError::Reset},
        {CURLE_OPERATION_TIMEDOUT, HttpError::TimedOut},
        {CURLE_FILESIZE_EXCEEDED, HttpError::TooLarge},
        {CURLE_UNSUPPORTED_PROTOCOL, HttpError::Unsupported},
        {CURLE_TOO_MANY_REDIRECTS, HttpError::Other},
    };
    for (const auto& c : cases) EXPECT_EQ(ClassifyCurlResult(c.code), c.kind) << curl_easy_strerror(c.code);
}

TEST(HttpRequestTest, LineBreaksCannotSmuggleInHeaderLines) {
    auto request = HttpRequest::Get("http://127.0.0.1/");
    request->SetRequestHeader("Authorization", "Digest nonce=\"x\"\r\nX-Injected: 1");
    EXPECT_EQ(request->requestHeaders().Get("Authorization"), "Digest nonce=\"x\"  X-Injected: 1");
    EXPECT_EQ(request->requestHeaders().lines().size(), 1u);
    EXPECT_FALSE(request->done());
    EXPECT_EQ(request->methodName(), "GET");
    EXPECT_EQ(HttpRequest::Put("x", "b")->methodName(), "PUT");
    EXPECT_TRUE(HttpRequest::GetTexture("x", true)->wantsReadableTexture());
}

}  // namespace
}  // namespace engine
