// The content API's answers as the client decodes them (home, recipe, search), and the stability of
// what it writes back: a decoded record, encoded, decodes to a record that encodes the same.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/backend/json/Json.h"
#include "app/backend/records/Records.h"

namespace {

template <class T>
void DecodeAndRoundTrip(std::string_view text, const char* name) {
  auto first = ovf::json::Decode<T>(text);
  if (!first) return;
  std::string once = ovf::json::Encode(*first);
  auto second = ovf::json::Decode<T>(once);
  if (!second) {
    std::fprintf(stderr, "%s: the encoded record does not decode (%s): %s\n", name, second.error.c_str(), once.c_str());
    std::abort();
  }
  std::string twice = ovf::json::Encode(*second);
  if (once != twice) {
    std::fprintf(stderr, "%s: encoding is not stable:\n%s\n%s\n", name, once.c_str(), twice.c_str());
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  DecodeAndRoundTrip<ovf::HomeFeedResponse>(text, "home");
  DecodeAndRoundTrip<ovf::Recipe>(text, "recipe");
  DecodeAndRoundTrip<ovf::SearchResponse>(text, "search");
  // The gate reads every answer as an error record and as the record asked for, with one parse. A
  // text that reads as the record reads as an error record too; the reverse need not hold (a fraction
  // in an integer field of the home record leaves the error record readable).
  auto [error, home] = ovf::json::DecodeBoth<ovf::Error, ovf::HomeFeedResponse>(text);
  if (home && !error) {
    std::fprintf(stderr, "the home record reads but the error record does not: %s\n", error.error.c_str());
    std::abort();
  }
  return 0;
}
