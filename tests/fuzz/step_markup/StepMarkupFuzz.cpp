// A recipe part's preparation markup as the details view splits and cleans it into steps.
#include <cstdint>
#include <string_view>

#include "app/screens/StepMarkup.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::size_t characters = 0;
  for (const auto& step : ovf::step_markup::ParsePreparationSteps(text)) characters += step.size();
  // Splitting, tags, breaks and entities only ever take characters away.
  if (characters > size) __builtin_trap();
  if (ovf::step_markup::RemoveTags(text).size() > size) __builtin_trap();
  return 0;
}
