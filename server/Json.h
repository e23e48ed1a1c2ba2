#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace ovf::server {

// A small JSON value that keeps the order of object keys, because the catalogue's files and the
// interactive video data files depend on it ("$type" must stay the first key of a node object).
class Json {
 public:
  using Array = std::vector<Json>;
  using Member = std::pair<std::string, Json>;
  using Object = std::vector<Member>;

  Json() = default;
  Json(std::nullptr_t) {}
  Json(bool value) : value_(value) {}
  Json(int value) : value_(static_cast<std::int64_t>(value)) {}
  Json(std::int64_t value) : value_(value) {}
  Json(double value) : value_(value) {}
  Json(const char* value) : value_(std::string(value)) {}
  Json(std::string value) : value_(std::move(value)) {}
  Json(std::string_view value) : value_(std::string(value)) {}
  Json(Array value) : value_(std::move(value)) {}
  Json(Object value) : value_(std::move(value)) {}

  static Json MakeArray() { return Json(Array{}); }
  static Json MakeObject() { return Json(Object{}); }

  // Reads a whole document; nothing (and no exception) when the text is not valid JSON.
  static std::optional<Json> Parse(std::string_view text);

  // Writes compact JSON: no white space, keys in their stored order.
  std::string Dump() const;
  void DumpTo(std::string& out) const;

  bool IsNull() const { return std::holds_alternative<std::nullptr_t>(value_); }
  bool IsBool() const { return std::holds_alternative<bool>(value_); }
  bool IsInt() const { return std::holds_alternative<std::int64_t>(value_); }
  bool IsNumber() const { return IsInt() || std::holds_alternative<double>(value_); }
  bool IsString() const { return std::holds_alternative<std::string>(value_); }
  bool IsArray() const { return std::holds_alternative<Array>(value_); }
  bool IsObject() const { return std::holds_alternative<Object>(value_); }

  // Typed reads that fall back to the given value when the JSON type does not fit.
  bool AsBool(bool fallback = false) const;
  std::int64_t AsInt(std::int64_t fallback = 0) const;
  double AsDouble(double fallback = 0.0) const;
  const std::string& AsString() const;  // empty text unless a string

  // Arrays and objects; reading a value of another type gives an empty list.
  const Array& Items() const;
  Array& Items();  // turns a non-array into an empty array first
  const Object& Members() const;
  Object& Members();  // turns a non-object into an empty object first

  // Object access by key. Find gives nullptr for a missing key or a non-object.
  const Json* Find(std::string_view key) const;
  Json* Find(std::string_view key);
  // The member's value, appended as null when missing (turns a non-object into an object).
  Json& operator[](std::string_view key);
  // The member's value, or a null value when missing.
  const Json& operator[](std::string_view key) const;
  void Set(std::string_view key, Json value) { (*this)[key] = std::move(value); }
  void Erase(std::string_view key);
  void Push(Json value) { Items().push_back(std::move(value)); }

  bool operator==(const Json& other) const = default;

 private:
  std::variant<std::nullptr_t, bool, std::int64_t, double, std::string, Array, Object> value_;
};

// Appends the JSON string literal form of text (quotes included).
void AppendJsonString(std::string& out, std::string_view text);

}  // namespace ovf::server
