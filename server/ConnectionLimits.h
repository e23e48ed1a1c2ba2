#pragma once

#include <chrono>
#include <cstddef>

namespace ovf::server {

// How long and how many: the limits that keep slow or greedy clients from taking the workers.
struct ConnectionLimits {
  std::chrono::milliseconds idleTimeout{2000};     // no byte of a next request for this long: closed
  std::chrono::milliseconds headerDeadline{10000};  // from a request's first byte to the end of its headers
  std::chrono::milliseconds requestDeadline{30000}; // from its first byte to the end of its body
  std::chrono::milliseconds writeTimeout{10000};    // an answer that cannot be written on for this long
  int maxPerClient = 32;    // open connections from one address; more are answered 503 and closed
  int maxConnections = 512; // open connections in all
  int workers = 8;          // threads that run handlers, each on one complete request
  std::size_t maxHeaderBytes = 16u << 10;
  std::size_t maxBodyBytes = 4u << 20;
};

}  // namespace ovf::server
