#include <gtest/gtest.h>

#include "engine/io/HttpClient.h"
#include "tests/engine/io/HttpTestSupport.h"
#include "tests/engine/io/LoopbackServer.h"
#include "tests/engine/io/TempFolder.h"
#include "tests/engine/io/TestCertificates.h"

namespace engine {
namespace {

// The server's certificate comes from a CA made for this test: only a client told to trust that CA
// accepts it; verification is never switched off.
TEST(HttpsTest, PrivateCaIsTrustedOnlyWhenConfigured) {
    TempFolder folder;
    auto certificates = MakeTestCertificates(folder.root().string());
    LoopbackServer server(certificates.serverCertFile, certificates.serverKeyFile);
    server.server().Get("/hello", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("veilig", "text/plain");
    });
    server.Start();

    HttpClient trusting({.extraCaFile = certificates.caFile});
    auto accepted = Fetch(trusting, HttpRequest::Get(server.url("/hello")));
    EXPECT_FALSE(accepted->networkError()) << accepted->error();
    EXPECT_EQ(accepted->status(), 200);
    EXPECT_EQ(accepted->text(), "veilig");

    HttpClient plain;
    auto refused = Fetch(plain, HttpRequest::Get(server.url("/hello")));
    EXPECT_TRUE(refused->networkError());
    EXPECT_EQ(refused->errorKind(), HttpError::Tls) << refused->error();
    EXPECT_EQ(refused->status(), 0);

    // A CA file that cannot be read adds no trust; it does not turn checking off.
    HttpClient misconfigured({.extraCaFile = folder.path("missing.pem")});
    auto stillRefused = Fetch(misconfigured, HttpRequest::Get(server.url("/hello")));
    EXPECT_EQ(stillRefused->errorKind(), HttpError::Tls);
}

}  // namespace
}  // namespace engine
