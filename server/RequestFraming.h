#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ovf::server {

struct FramingLimits {
  std::size_t maxHeaderBytes = 16u << 10;  // request line and headers together
  std::size_t maxBodyBytes = 4u << 20;
};

// Where one HTTP/1.1 request ends in the bytes received so far, found before any of it is handed to
// a worker. Only what decides the request's length is read: the header block, Content-Length and
// Transfer-Encoding, and the chunk sizes of a chunked body. Anything that could be read two ways
// (two different lengths, a length beside chunked, an encoding other than chunked, a header line
// without its CR) is refused, so that the framing seen here is the only one.
struct Framing {
  enum class State { Incomplete, Complete, Refused };
  State state = State::Incomplete;
  std::size_t length = 0;        // Complete: the request's bytes, headers and body
  std::size_t headerLength = 0;  // once the header block has ended; 0 before
  bool expectsContinue = false;  // "Expect: 100-continue" and the body is still to come
  int status = 0;                // Refused: 400, 413, 431 or 501
  std::string reason;            // Refused: why, for the error record
};

Framing FrameRequest(std::string_view received, const FramingLimits& limits = {});

}  // namespace ovf::server
