// The data file of an interactive video, from the content store: decoded as the video engine reads
// it, and written back with its "$type" members, which must read back to the same file.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/video/InteractiveVideoGate.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto first = ovf::DecodeInteractiveVideoData(text);
  if (!first) return 0;
  ovf::json::WriteOptions typed;
  typed.typeMembers = true;
  std::string once = ovf::json::Encode(*first, typed);
  auto second = ovf::DecodeInteractiveVideoData(once);
  if (!second || ovf::json::Encode(*second, typed) != once) {
    std::fprintf(stderr, "the data file does not read back as written: %s\n", once.c_str());
    std::abort();
  }
  return 0;
}
