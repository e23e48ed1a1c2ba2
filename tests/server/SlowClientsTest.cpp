// Clients that send slowly, hold many connections, or frame their requests ambiguously, against a
// service on loopback. Every count and wait here is bounded; the slow clients stop with the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <iostream>
#include <memory>
#include <thread>
#include <vector>

#include "tests/server/TestSupport.h"

namespace ovf::server::testing {
namespace {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

class SlowClientsTest : public ::testing::Test {
 protected:
  void Start(ContentServerOptions options) {
    std::string error;
    ASSERT_TRUE(server.Start(options, &error)) << error;
  }
  ContentServerOptions Options() { return FixtureOptions(dir, clock); }
  std::string Address(int block, int client) { return "127.0." + std::to_string(block) + "." + std::to_string(client); }

  TempDir dir;
  ManualClock clock;
  ContentServer server;
};

TEST_F(SlowClientsTest, ANormalClientIsAnsweredWhileTwoHundredSlowOnesKeepSending) {
  ContentServerOptions options = Options();
  options.connections.headerDeadline = 60s;  // they must all stay open for the whole test
  options.connections.requestDeadline = 60s;
  Start(options);

  // Ten slow connections from each of twenty addresses, each in the middle of its headers.
  std::vector<std::unique_ptr<RawConnection>> slow;
  for (int i = 0; i < 200; ++i) {
    slow.push_back(std::make_unique<RawConnection>(server.Port(), Address(1, 1 + i / 10)));
    ASSERT_TRUE(slow.back()->connected());
    ASSERT_TRUE(slow.back()->Send("GET /admin/faults HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: "));
  }
  std::atomic<bool> done{false};
  std::thread trickle([&] {
    // One more byte on every connection every 50 ms, as long as the test runs.
    while (!done) {
      for (auto& connection : slow) connection->Send("a");
      std::this_thread::sleep_for(50ms);
    }
  });

  std::vector<double> milliseconds;
  auto started = SteadyClock::now();
  for (int i = 0; i < 200; ++i) {
    auto before = SteadyClock::now();
    RawConnection normal(server.Port());
    ASSERT_EQ(normal.Get("/admin/faults"), "HTTP/1.1 200 OK") << i;
    milliseconds.push_back(std::chrono::duration<double, std::milli>(SteadyClock::now() - before).count());
  }
  double seconds = std::chrono::duration<double>(SteadyClock::now() - started).count();
  done = true;
  trickle.join();

  std::sort(milliseconds.begin(), milliseconds.end());
  std::cout << "with 200 slow connections open: " << 200 / seconds << " requests/s, median " << milliseconds[100]
            << " ms, slowest " << milliseconds.back() << " ms\n";
  // The bound is generous on purpose: before the gate, the normal client waited as long as the slow
  // ones kept sending, which here is the whole test.
  EXPECT_LT(milliseconds[100], 1000.0);
  EXPECT_LT(milliseconds.back(), 5000.0);
  // The slow connections were never cut short: each is still waiting for its headers to end.
  EXPECT_TRUE(slow.front()->Send("\r\n\r\n"));
  EXPECT_EQ(slow.front()->ReadAnswer(), "HTTP/1.1 200 OK");
}

TEST_F(SlowClientsTest, EachRequestHasADeadlineForItsHeadersAndBody) {
  ContentServerOptions options = Options();
  options.connections.headerDeadline = 300ms;
  options.connections.requestDeadline = 600ms;
  options.keepAliveTimeout = 1s;
  Start(options);

  RawConnection headers(server.Port()), body(server.Port()), idle(server.Port());
  ASSERT_TRUE(headers.Send("GET /admin/faults HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: "));
  ASSERT_TRUE(body.Send("POST /admin/faults HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 100\r\n\r\n{"));
  // Still sending, a byte every 50 ms, well past both deadlines (bounded: at most three seconds).
  std::atomic<bool> done{false};
  std::thread trickle([&] {
    for (int i = 0; i < 60 && !done; ++i) {
      headers.Send("a");
      body.Send(" ");
      std::this_thread::sleep_for(50ms);
    }
  });
  std::string answer;
  EXPECT_EQ(headers.ReadAnswer(&answer), "HTTP/1.1 408 Request Timeout");
  EXPECT_NE(answer.find("\"error\""), std::string::npos) << answer;
  EXPECT_EQ(body.ReadAnswer(), "HTTP/1.1 408 Request Timeout");
  done = true;
  trickle.join();
  // A connection that never sends is closed after the idle time-out, without an answer.
  EXPECT_TRUE(idle.SeenClosed());
}

TEST_F(SlowClientsTest, ConnectionsPerAddressAreCapped) {
  ContentServerOptions options = Options();
  options.connections.maxPerClient = 4;
  options.keepAliveTimeout = 60s;
  Start(options);

  std::vector<std::unique_ptr<RawConnection>> held;
  for (int i = 0; i < 4; ++i) {
    held.push_back(std::make_unique<RawConnection>(server.Port(), Address(2, 1)));
    ASSERT_EQ(held.back()->Get("/admin/faults"), "HTTP/1.1 200 OK") << i;
  }
  RawConnection fifth(server.Port(), Address(2, 1));
  EXPECT_EQ(fifth.ReadAnswer(), "HTTP/1.1 503 Service Unavailable");
  RawConnection elsewhere(server.Port(), Address(2, 2));
  EXPECT_EQ(elsewhere.Get("/admin/faults"), "HTTP/1.1 200 OK");

  // A closed connection frees its place, once the service has seen it close.
  held.pop_back();
  std::string status;
  for (int attempt = 0; attempt < 100 && status != "HTTP/1.1 200 OK"; ++attempt) {
    RawConnection again(server.Port(), Address(2, 1));
    status = again.Get("/admin/faults");
    if (status != "HTTP/1.1 200 OK") std::this_thread::sleep_for(20ms);
  }
  EXPECT_EQ(status, "HTTP/1.1 200 OK");
}

TEST_F(SlowClientsTest, LengthsThatDisagreeAreRefusedAndAHalfClosedClientIsAnswered) {
  Start(Options());
  const std::string body = "{\"faults\":[]}";
  const std::string length = std::to_string(body.size());
  {
    RawConnection smuggler(server.Port());
    ASSERT_TRUE(smuggler.Send("POST /admin/faults HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: " + length +
                              "\r\nContent-Length: 3\r\n\r\n" + body));
    EXPECT_EQ(smuggler.ReadAnswer(), "HTTP/1.1 400 Bad Request");
    EXPECT_TRUE(smuggler.SeenClosed());
  }
  {
    RawConnection repeated(server.Port());
    ASSERT_TRUE(repeated.Send("POST /admin/faults HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: " + length +
                              "\r\nContent-Length: " + length + "\r\n\r\n" + body));
    EXPECT_EQ(repeated.ReadAnswer(), "HTTP/1.1 200 OK");
  }
  {
    RawConnection halfClosed(server.Port());
    ASSERT_TRUE(halfClosed.Send("GET /admin/faults HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
    halfClosed.ShutDownWriting();
    std::string answer;
    EXPECT_EQ(halfClosed.ReadAnswer(&answer), "HTTP/1.1 200 OK");
    EXPECT_NE(answer.find("\"faults\""), std::string::npos) << answer;
    EXPECT_TRUE(halfClosed.SeenClosed());
  }
  {
    RawConnection waiting(server.Port());
    ASSERT_TRUE(waiting.Send("POST /admin/faults HTTP/1.1\r\nHost: 127.0.0.1\r\nExpect: 100-continue\r\nContent-Length: " +
                             length + "\r\n\r\n"));
    EXPECT_EQ(waiting.ReadAnswer(), "HTTP/1.1 100 Continue");
    ASSERT_TRUE(waiting.Send(body));
    EXPECT_EQ(waiting.ReadAnswer(), "HTTP/1.1 200 OK");  // and no second interim answer before it
  }
}

}  // namespace
}  // namespace ovf::server::testing
