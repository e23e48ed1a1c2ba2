// Stopping the service with connections still open: the service keeps connections open between
// requests for a very long time here, so a stop that waited for that would hang this test into its
// time-out instead of passing.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "tests/server/TestSupport.h"

namespace ovf::server::testing {
namespace {

// One plain TCP connection to the service, closed with the object.
class Connection {
 public:
  explicit Connection(int port) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = fd_ >= 0 && ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  }
  ~Connection() {
    if (fd_ >= 0) ::close(fd_);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  bool connected() const { return connected_; }

  // Sends a GET that asks to keep the connection and returns the status line of its answer, "" when
  // the connection ended first.
  std::string Get(const std::string& target) {
    std::string request = "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: keep-alive\r\n\r\n";
    if (::send(fd_, request.data(), request.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(request.size())) return "";
    std::string received;
    std::size_t headerEnd = std::string::npos;
    std::size_t total = std::string::npos;
    while (total == std::string::npos || received.size() < total) {
      char buffer[4096];
      ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
      if (n <= 0) return "";
      received.append(buffer, static_cast<std::size_t>(n));
      if (headerEnd == std::string::npos && (headerEnd = received.find("\r\n\r\n")) != std::string::npos) {
        auto at = received.find("Content-Length: ");
        if (at == std::string::npos || at > headerEnd) return "";
        total = headerEnd + 4 + std::stoul(received.substr(at + 16));
      }
    }
    return received.substr(0, received.find("\r\n"));
  }

  // True once the far end has closed: a read returns the end of the stream (or a reset).
  bool SeenClosed() {
    char byte;
    return ::recv(fd_, &byte, 1, 0) <= 0;
  }

 private:
  int fd_;
  bool connected_ = false;
};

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

    Connection connection(server.Port());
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
