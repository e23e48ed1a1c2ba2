// Pictures from the network: the header read before decoding, then the decoder itself, under small
// limits so that every input decodes fast. A picture that decodes has the size its header claims.
#include <cstdint>
#include <span>

#include "engine/render/ImageFile.h"
#include "engine/render/PictureHeader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool limited = [] {
    engine::SetPictureLimits({512, 65536});
    return true;
  }();
  (void)limited;
  std::span<const std::uint8_t> bytes(data, size);
  auto header = engine::ReadPictureHeader(bytes);
  engine::Bitmap bitmap = engine::DecodeImage(bytes);
  if (bitmap.empty()) return 0;
  if (!header || header->width != bitmap.width || header->height != bitmap.height ||
      !engine::CheckPictureLimits(*header, engine::CurrentPictureLimits()).empty() ||
      bitmap.rgba.size() != static_cast<std::size_t>(bitmap.width) * bitmap.height * 4)
    __builtin_trap();
  return 0;
}
