// Step texts as the details view reads the durations in them ("Bak 20 minuten") to offer timers.
#include <cstdint>
#include <string_view>

#include "app/screens/StepDurations.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto durations = ovf::step_durations::FindDurations(text);
  // At most one duration per unit word, never negative.
  if (durations.size() > std::size(ovf::step_durations::UNITS)) __builtin_trap();
  for (const auto& duration : durations)
    if (duration.amount < 0 || duration.seconds() < 0) __builtin_trap();
  return 0;
}
