#include "engine/io/Log.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(LogTest, SecretHeadersAreRedacted) {
    struct Case {
        const char* name;
        const char* value;
        const char* logged;
    } cases[] = {
        {"Authorization", "Digest username=\"\", response=\"abc\"", "Digest <redacted>"},
        {"authorization", "Basic dXNlcjpwYXNz", "Basic <redacted>"},
        {"Authorization", "opaque", "<redacted>"},
        {"Proxy-Authorization", "Basic x", "Basic <redacted>"},
        {"COOKIE", "session=1", "<redacted>"},
        {"Set-Cookie", "session=1", "<redacted>"},
        {"X-API-Key", "k", "<redacted>"},
        {"Content-Type", "application/json", "application/json"},
        {"WWW-Authenticate", "Digest realm=\"r\"", "Digest realm=\"r\""},
    };
    for (const auto& c : cases) EXPECT_EQ(log::RedactHeader(c.name, c.value), c.logged) << c.name;
}

TEST(LogTest, CredentialsInAddressesAreRemoved) {
    EXPECT_EQ(log::RedactUrl("https://user:secret@host:8443/a?b=1"), "https://host:8443/a?b=1");
    EXPECT_EQ(log::RedactUrl("http://host/path@x"), "http://host/path@x");
    EXPECT_EQ(log::RedactUrl("mailto:a@b"), "mailto:a@b");
    EXPECT_EQ(log::RedactUrl("http://"), "http://");
}

}  // namespace
}  // namespace engine
