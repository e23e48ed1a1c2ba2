#pragma once
// Small typed readers over simdjson's DOM: each returns false when the key is missing or holds another
// JSON type, so that callers can report a precise problem instead of throwing.

#include <simdjson.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace ovf::tools::json {

using simdjson::dom::array;
using simdjson::dom::element;
using simdjson::dom::object;

inline bool Str(object o, std::string_view key, std::string& out) {
  std::string_view v;
  if (o[key].get(v) != simdjson::SUCCESS) return false;
  out.assign(v);
  return true;
}

inline bool Int(object o, std::string_view key, std::int64_t& out) {
  element e;
  if (o[key].get(e) != simdjson::SUCCESS) return false;
  if (e.is_int64()) return e.get(out) == simdjson::SUCCESS;
  std::uint64_t u = 0;
  if (e.is_uint64() && e.get(u) == simdjson::SUCCESS && u <= std::uint64_t(INT64_MAX)) {
    out = std::int64_t(u);
    return true;
  }
  return false;
}

inline bool Num(object o, std::string_view key, double& out) {
  element e;
  if (o[key].get(e) != simdjson::SUCCESS || !e.is_number()) return false;
  if (e.is_double()) return e.get(out) == simdjson::SUCCESS;
  std::int64_t i = 0;
  if (e.is_int64() && e.get(i) == simdjson::SUCCESS) {
    out = double(i);
    return true;
  }
  std::uint64_t u = 0;
  if (e.get(u) != simdjson::SUCCESS) return false;
  out = double(u);
  return true;
}

inline bool Bool(object o, std::string_view key, bool& out) { return o[key].get(out) == simdjson::SUCCESS; }

inline bool Obj(object o, std::string_view key, object& out) { return o[key].get(out) == simdjson::SUCCESS; }

inline bool Arr(object o, std::string_view key, array& out) { return o[key].get(out) == simdjson::SUCCESS; }

inline bool Has(object o, std::string_view key) {
  element e;
  return o[key].get(e) == simdjson::SUCCESS;
}

// Present and JSON null.
inline bool IsNull(object o, std::string_view key) {
  element e;
  return o[key].get(e) == simdjson::SUCCESS && e.is_null();
}

}  // namespace ovf::tools::json
