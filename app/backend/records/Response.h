#pragma once

#include "app/backend/records/Common.h"

namespace ovf {

// Base of every record the content API returns at the top level of an answer.
struct Response {
  // The lowest app version the API still serves; present only when the API names one.
  std::optional<std::string> version;

  static constexpr auto Fields() { return std::make_tuple(json::Field("version", &Response::version)); }
};

// What the API sends instead of a record when a request fails. Any `error` other than null or an
// empty text marks a failure; one that is not a text (500, true) is kept as its JSON text.
struct Error {
  std::string error;
  std::string error_message;

  static constexpr auto Fields() {
    return std::make_tuple(json::AnyValueText("error", &Error::error),
                           json::Field("error_message", &Error::error_message));
  }
};

}  // namespace ovf
