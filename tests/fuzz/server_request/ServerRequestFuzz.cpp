// The content service's framing of a request: where it ends in the bytes received. The framing of a
// complete request depends on its own bytes alone, whatever follows them.
#include <cstdint>
#include <string_view>

#include "server/RequestFraming.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  ovf::server::FramingLimits limits{2048, 8192};
  auto framing = ovf::server::FrameRequest(bytes, limits);
  if (framing.state != ovf::server::Framing::State::Complete) return 0;
  if (framing.length > size || framing.headerLength > framing.length || framing.headerLength == 0) __builtin_trap();
  auto alone = ovf::server::FrameRequest(bytes.substr(0, framing.length), limits);
  if (alone.state != framing.state || alone.length != framing.length) __builtin_trap();
  return 0;
}
