/*
 * Converts JSON text to Json values and back, and gives typed and keyed access to them. Parsing
 * goes through simdjson, whose tree is copied recursively into values that own their data; writing
 * visits the stored type and recurses through arrays and objects, appending to one string. Reads
 * of the wrong type yield a fallback or a shared empty object. Mutable container access instead
 * replaces a value of another type, so the choice between const and non-const decides whether a
 * lookup can change the document.
 */
#include "server/Json.h"

#include <simdjson.h>

#include <charconv>
#include <cmath>

namespace ovf::server {
namespace {

// Depth of recursion follows the nesting of the document. Members are appended without looking for
// an equal key, so duplicates in the text all survive, in order; Find then sees the first of them.
Json FromElement(simdjson::dom::element element) {
  using Type = simdjson::dom::element_type;
  switch (element.type()) {
    case Type::ARRAY: {
      Json::Array items;
      for (auto child : simdjson::dom::array(element)) items.push_back(FromElement(child));
      return Json(std::move(items));
    }
    case Type::OBJECT: {
      Json::Object members;
      for (auto field : simdjson::dom::object(element)) {
        members.emplace_back(std::string(field.key), FromElement(field.value));
      }
      return Json(std::move(members));
    }
    case Type::INT64:
      return Json(std::int64_t(element));
    case Type::UINT64:
      // simdjson reports UINT64 for integers above the int64 maximum, such as 9223372036854775808.
      // They become doubles, which keep 53 significant bits, so the low digits may be rounded.
      return Json(static_cast<double>(std::uint64_t(element)));
    case Type::DOUBLE:
      return Json(double(element));
    case Type::STRING:
      return Json(std::string_view(element));
    case Type::BOOL:
      return Json(bool(element));
    case Type::NULL_VALUE:
      break;
  }
  return Json();
}

// The const accessors return references, so the empty results need objects that outlive the call.
const std::string kEmptyText;
const Json::Array kEmptyArray;
const Json::Object kEmptyObject;

}  // namespace

std::optional<Json> Json::Parse(std::string_view text) {
  // One parser per thread: the parser keeps its buffers between documents and is not shareable.
  thread_local simdjson::dom::parser parser;
  simdjson::dom::element root;
  // The last argument lets simdjson copy the text into a padded buffer when needed, because it
  // reads a little past the end of its input.
  if (parser.parse(text.data(), text.size(), true).get(root) != simdjson::SUCCESS) return std::nullopt;
  // The element points into the parser's buffers, which the next Parse on this thread reuses, so
  // everything is copied out before returning.
  return FromElement(root);
}

void AppendJsonString(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out.push_back('"');
  for (char c : text) {
    // Plain char may be signed. Without the cast, bytes of 0x80 and above could compare below 0x20
    // and be escaped; as it is, UTF-8 sequences pass through unchanged.
    auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      default:
        if (byte < 0x20) {
          out += "\\u00";
          out.push_back(kHex[byte >> 4]);
          out.push_back(kHex[byte & 0xF]);
        } else {
          out.push_back(c);
        }
    }
  }
  out.push_back('"');
}

void Json::DumpTo(std::string& out) const {
  // One overload for each alternative of the variant; std::visit picks the one for the stored
  // type.
  struct Writer {
    std::string& out;
    void operator()(std::nullptr_t) const { out += "null"; }
    void operator()(bool value) const { out += value ? "true" : "false"; }
    void operator()(std::int64_t value) const {
      // The longest value, -9223372036854775808, takes 20 characters. to_chars writes no
      // terminator, hence the append up to result.ptr.
      char buffer[24];
      auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
      out.append(buffer, result.ptr);
    }
    void operator()(double value) const {
      // JSON has no form for infinities or NaN; they are written as null.
      if (!std::isfinite(value)) {
        out += "null";
        return;
      }
      char buffer[32];
      // Without a precision, to_chars writes the shortest text that reads back as the same double.
      // 1.0 becomes "1", which Parse returns as an integer, so a round trip can change the stored
      // type.
      auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
      out.append(buffer, result.ptr);
    }
    void operator()(const std::string& value) const { AppendJsonString(out, value); }
    void operator()(const Array& items) const {
      out.push_back('[');
      for (std::size_t i = 0; i < items.size(); ++i) {
        if (i) out.push_back(',');
        items[i].DumpTo(out);
      }
      out.push_back(']');
    }
    void operator()(const Object& members) const {
      out.push_back('{');
      for (std::size_t i = 0; i < members.size(); ++i) {
        if (i) out.push_back(',');
        AppendJsonString(out, members[i].first);
        out.push_back(':');
        members[i].second.DumpTo(out);
      }
      out.push_back('}');
    }
  };
  std::visit(Writer{out}, value_);
}

std::string Json::Dump() const {
  std::string out;
  DumpTo(out);
  return out;
}

bool Json::AsBool(bool fallback) const {
  if (auto* value = std::get_if<bool>(&value_)) return *value;
  return fallback;
}

std::int64_t Json::AsInt(std::int64_t fallback) const {
  if (auto* value = std::get_if<std::int64_t>(&value_)) return *value;
  if (auto* value = std::get_if<double>(&value_)) {
    // Casting a double outside the int64 range is undefined, so the limits stay a little inside
    // it. The cast truncates toward zero: 2.9 gives 2 and -2.9 gives -2.
    if (std::isfinite(*value) && *value >= -9.0e18 && *value <= 9.0e18) return static_cast<std::int64_t>(*value);
  }
  return fallback;
}

double Json::AsDouble(double fallback) const {
  if (auto* value = std::get_if<double>(&value_)) return *value;
  if (auto* value = std::get_if<std::int64_t>(&value_)) return static_cast<double>(*value);
  return fallback;
}

const std::string& Json::AsString() const {
  if (auto* value = std::get_if<std::string>(&value_)) return *value;
  return kEmptyText;
}

const Json::Array& Json::Items() const {
  if (auto* value = std::get_if<Array>(&value_)) return *value;
  return kEmptyArray;
}

Json::Array& Json::Items() {
  // The former value is dropped, so Push on a null starts a list and Push on a string discards the
  // string.
  if (!IsArray()) value_ = Array{};
  return std::get<Array>(value_);
}

const Json::Object& Json::Members() const {
  if (auto* value = std::get_if<Object>(&value_)) return *value;
  return kEmptyObject;
}

Json::Object& Json::Members() {
  if (!IsObject()) value_ = Object{};
  return std::get<Object>(value_);
}

const Json* Json::Find(std::string_view key) const {
  for (const auto& [name, value] : Members()) {
    if (name == key) return &value;
  }
  return nullptr;
}

Json* Json::Find(std::string_view key) {
  // Asked of the variant directly, because the non-const Members() would turn a non-object into an
  // object during a mere lookup.
  if (!IsObject()) return nullptr;
  for (auto& [name, value] : std::get<Object>(value_)) {
    if (name == key) return &value;
  }
  return nullptr;
}

Json& Json::operator[](std::string_view key) {
  if (Json* found = Find(key)) return *found;
  auto& members = Members();
  members.emplace_back(std::string(key), Json());
  // The reference points into the member vector. Adding another key can move the members, so it
  // must not be kept across further insertions.
  return members.back().second;
}

const Json& Json::operator[](std::string_view key) const {
  static const Json kNull;
  const Json* found = Find(key);
  return found ? *found : kNull;
}

void Json::Erase(std::string_view key) {
  if (!IsObject()) return;
  auto& members = std::get<Object>(value_);
  // Removes every member with this key, duplicates included, and keeps the order of the rest.
  std::erase_if(members, [&](const Member& member) { return member.first == key; });
}

}  // namespace ovf::server
