// Rich text from the content API (recipe texts, page bodies) as labels set it.
#include <cstdint>
#include <string_view>

#include "engine/render/RichText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::size_t characters = 0;
  for (const auto& span : engine::ParseRichText(text)) characters += span.text.size();
  // Tags only ever take characters away.
  if (characters > size) __builtin_trap();
  engine::ParseRichText(text, false);
  if (engine::StripRichText(text).size() > size) __builtin_trap();
  return 0;
}
