// Stopping the service with connections still open: the service keeps connections open between
// requests for a very long time here, so a stop that waited for that would hang this test into its
// time-out instead of passing.
#include <gtest/gtest.h>

#include <string>

#include "tests/server/TestSupport.h"

namespace ovf::server::testing {
namespace {

TEST(ServerStop, EndsConnectionsKeptOpenWithoutWaitingForThem) {
  for (int requests : {0, 2}) {
    SCOPED_TRACE(requests);
    TempDir dir;
    ManualClock clock;
    ContentServerOptions options = FixtureOptions(dir, clock);
    options.keepAliveTimeout = std::chrono::hours(24);
    ContentServer server;
    std::string error;
    ASSERT_TRUE(server.Start(options, &error)) << error;

    RawConnection connection(server.Port());
    ASSERT_TRUE(connection.connected());
    // Every request goes over the same connection: it is kept open between them.
    for (int i = 0; i < requests; ++i) EXPECT_EQ(connection.Get("/nothing-here"), "HTTP/1.1 404 Not Found");

    server.Stop();
    EXPECT_FALSE(server.IsRunning());
    EXPECT_TRUE(connection.SeenClosed());
  }
}

}  // namespace
}  // namespace ovf::server::testing
