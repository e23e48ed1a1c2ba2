#pragma once

#include <gtest/gtest.h>

#include <string_view>

#include "app/backend/records/Records.h"

namespace ovf::testing {

// Decodes a record that the test expects to be well formed; a decoding failure fails the test with its
// reason and yields no record.
template <class T>
Ref<T> Read(std::string_view text) {
  auto result = json::Decode<T>(text);
  EXPECT_TRUE(result) << result.error;
  return result.value;
}

}  // namespace ovf::testing
