#pragma once

// Reading records from JSON with simdjson's DOM parser. The parser validates the whole text (structure,
// UTF-8, numbers, nesting depth) before a single field is read, so a malformed answer is reported as
// undecodable as a whole; after that the field lists walk the parsed tree. A value of the wrong JSON
// type leaves its field as it was; a JSON null sets it to its empty value.

#include <simdjson.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "app/backend/json/Field.h"
#include "app/backend/json/Json.h"
#include "app/backend/json/RecordArena.h"
#include "app/backend/json/RecordText.h"
#include "app/backend/json/TypeTraits.h"

namespace ovf::json {
namespace detail {

using Element = simdjson::dom::element;
using ElementType = simdjson::dom::element_type;

// Parses text with this thread's parser. On success root is valid until the next call on this thread.
bool ParseRoot(std::string_view text, std::size_t maxDepth, Element& root, std::string& error);

class ReadContext {
 public:
  explicit ReadContext(const ReadOptions& options) : options(options) {}

  // A failure that makes the whole text undecodable (an unknown "$type"); the first one is kept.
  void Fail(std::string message) {
    if (error.empty()) error = std::move(message);
  }
  bool failed() const { return !error.empty(); }

  const ReadOptions& options;
  std::string error;
};

inline char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

inline uint64_t Load8(const char* p) {
  uint64_t v = 0;
  std::memcpy(&v, p, 8);
  return v;
}

inline uint32_t Load4(const char* p) {
  uint32_t v = 0;
  std::memcpy(&v, p, 4);
  return v;
}

// Keys are short: comparing whole words in line, the last word overlapping the one before it, beats a
// call to memcmp and a byte loop for the tail.
inline bool SameBytes(const char* a, const char* b, std::size_t n) {
  if (n >= 8) {
    for (std::size_t i = 0; i + 8 < n; i += 8) {
      if (Load8(a + i) != Load8(b + i)) return false;
    }
    return Load8(a + n - 8) == Load8(b + n - 8);
  }
  if (n >= 4) return Load4(a) == Load4(b) && Load4(a + n - 4) == Load4(b + n - 4);
  if (n == 0) return true;
  return a[0] == b[0] && a[n / 2] == b[n / 2] && a[n - 1] == b[n - 1];
}

inline bool KeyEquals(std::string_view wanted, std::string_view key, bool caseInsensitive) {
  if (wanted.size() != key.size()) return false;
  if (!caseInsensitive) return SameBytes(wanted.data(), key.data(), key.size());
  for (std::size_t i = 0; i < key.size(); ++i) {
    if (AsciiLower(wanted[i]) != AsciiLower(key[i])) return false;
  }
  return true;
}

inline bool ReadScalar(Element v, bool& out) {
  bool b = false;
  if (v.get_bool().get(b) != simdjson::SUCCESS) return false;
  out = b;
  return true;
}

// A JSON number with a real fraction. Where a whole number belongs it makes the text undecodable: a
// count or an id of 1.5 is no value the app can use, and rounding it would hide the fault.
inline bool HasFraction(Element v) {
  double d = 0.0;
  return v.type() == ElementType::DOUBLE && v.get_double().get(d) == simdjson::SUCCESS && std::trunc(d) != d;
}

// Integers accept whole numbers in any JSON notation (12, 12.0, 1.2e1) inside the type's range;
// out-of-range values read as missing rather than being wrapped. A real fraction is refused here and
// reported by the caller.
template <class I>
bool ReadInteger(Element v, I& out) {
  static_assert(std::is_integral_v<I>);
  if (v.type() == ElementType::DOUBLE) {
    double d = 0.0;
    if (v.get_double().get(d) != simdjson::SUCCESS || std::trunc(d) != d) return false;
    // max() + 1 is a power of two, exact as a double even where max() itself is not.
    if (d < static_cast<double>(std::numeric_limits<I>::min()) ||
        d >= static_cast<double>(std::numeric_limits<I>::max()) + 1.0) {
      return false;
    }
    out = static_cast<I>(d);
    return true;
  }
  int64_t i = 0;
  if (v.get_int64().get(i) == simdjson::SUCCESS) {
    if (i < static_cast<int64_t>(std::numeric_limits<I>::min())) return false;
    if constexpr (sizeof(I) < sizeof(int64_t) || std::is_signed_v<I>) {
      if (i > static_cast<int64_t>(std::numeric_limits<I>::max())) return false;
    }
    out = static_cast<I>(i);
    return true;
  }
  // Above the range of int64 (or not an integer at all).
  uint64_t u = 0;
  if (v.type() != ElementType::UINT64 || v.get_uint64().get(u) != simdjson::SUCCESS) return false;
  if (u > static_cast<uint64_t>(std::numeric_limits<I>::max())) return false;
  out = static_cast<I>(u);
  return true;
}

inline bool ReadScalar(Element v, int32_t& out) { return ReadInteger(v, out); }
inline bool ReadScalar(Element v, int64_t& out) { return ReadInteger(v, out); }

inline bool ReadNumber(Element v, double& out) {
  switch (v.type()) {
    case ElementType::INT64: {
      int64_t i = 0;
      if (v.get_int64().get(i) != simdjson::SUCCESS) return false;
      out = static_cast<double>(i);
      return true;
    }
    case ElementType::UINT64: {
      uint64_t u = 0;
      if (v.get_uint64().get(u) != simdjson::SUCCESS) return false;
      out = static_cast<double>(u);
      return true;
    }
    case ElementType::DOUBLE:
      return v.get_double().get(out) == simdjson::SUCCESS;
    default:
      return false;
  }
}

inline bool ReadScalar(Element v, double& out) { return ReadNumber(v, out); }

inline bool ReadScalar(Element v, float& out) {
  double d = 0.0;
  if (!ReadNumber(v, d)) return false;
  const float f = static_cast<float>(d);
  if (!std::isfinite(f)) return false;  // beyond the range of a float
  out = f;
  return true;
}

inline bool ReadScalar(Element v, std::string& out) {
  std::string_view s;
  if (v.get_string().get(s) != simdjson::SUCCESS) return false;
  if (out.empty()) {
    out = std::string(s);  // constructing at the right size is cheaper than growing an empty text
  } else {
    out.assign(s.data(), s.size());
  }
  return true;
}

inline bool ReadScalar(Element v, RecordText& out) {
  std::string_view s;
  if (v.get_string().get(s) != simdjson::SUCCESS) return false;
  out = s;
  return true;
}

template <class T>
bool ReadValue(ReadContext& ctx, Element v, T& out);

inline bool FailFraction(ReadContext& ctx) {
  ctx.Fail("a number with a fraction where a whole number belongs");
  return false;
}

template <class R>
void ReadFields(ReadContext& ctx, simdjson::dom::object object, R& out);

template <class R, class C, class M>
void ReadField(ReadContext& ctx, const FieldDesc<C, M>& field, Element value, R& out) {
  M& target = out.*(field.member);
  if (value.is_null()) {
    target = M{};
  } else {
    ReadValue(ctx, value, target);
  }
}

template <class R, class C>
void ReadField(ReadContext&, const AnyValueTextDesc<C>& field, Element value, R& out) {
  std::string& target = out.*(field.member);
  std::string_view text;
  if (value.is_null()) {
    target.clear();
  } else if (value.get_string().get(text) == simdjson::SUCCESS) {
    target.assign(text.data(), text.size());
  } else {
    target = simdjson::minify(value);
  }
}

template <class F>
struct IsComputed : std::false_type {};
template <class C, class Result>
struct IsComputed<ComputedDesc<C, Result>> : std::true_type {};

// A record's fields as a table of keys and readers, built at compile time from its field list.
template <class R>
struct FieldTable {
  using Reader = void (*)(ReadContext&, Element, R&);
  struct Entry {
    std::string_view key;
    Reader read;  // none for computed values, which are written only
  };

  static constexpr auto fields = R::Fields();
  static constexpr std::size_t size = std::tuple_size_v<std::remove_const_t<decltype(fields)>>;

  template <std::size_t I>
  static void ReadAt(ReadContext& ctx, Element value, R& out) {
    ReadField(ctx, std::get<I>(fields), value, out);
  }

  template <std::size_t I>
  static constexpr Entry MakeEntry() {
    using Desc = std::remove_cvref_t<decltype(std::get<I>(fields))>;
    if constexpr (IsComputed<Desc>::value) {
      return Entry{std::get<I>(fields).key, nullptr};
    } else {
      return Entry{std::get<I>(fields).key, &ReadAt<I>};
    }
  }

  template <std::size_t... I>
  static constexpr std::array<Entry, size> MakeEntries(std::index_sequence<I...>) {
    return {MakeEntry<I>()...};
  }

  static constexpr std::array<Entry, size> entries = MakeEntries(std::make_index_sequence<size>{});
};

template <class R>
void ReadFields(ReadContext& ctx, simdjson::dom::object object, R& out) {
  using Table = FieldTable<R>;
  constexpr std::size_t size = Table::size;
  const bool caseInsensitive = ctx.options.caseInsensitiveKeys;
  // Answers list their keys in the declared order, so the search starts after the last key found and
  // the first comparison usually matches.
  std::size_t next = 0;
  for (auto member : object) {
    const std::string_view key = member.key;
    for (std::size_t k = 0; k < size; ++k) {
      std::size_t i = next + k;
      if (i >= size) i -= size;
      const auto& entry = Table::entries[i];
      if (!KeyEquals(entry.key, key, caseInsensitive)) continue;
      if (entry.read != nullptr) entry.read(ctx, member.value, out);
      next = i + 1 == size ? 0 : i + 1;
      break;
    }
    if (ctx.failed()) return;
  }
}

template <class R>
std::shared_ptr<R> ReadNewRecord(ReadContext& ctx, simdjson::dom::object object) {
  auto record = std::allocate_shared<R>(ArenaAllocator<R>{});
  ReadFields(ctx, object, *record);
  return record;
}

// Finds the concrete type named by typeName among the base's types and reads the object as it.
template <class Base, class... Types>
std::shared_ptr<Base> ReadNamedType(ReadContext& ctx, std::string_view typeName, simdjson::dom::object object,
                                    std::tuple<Types...>*) {
  std::shared_ptr<Base> result;
  const bool found = ((typeName == std::string_view(Types::JSON_TYPE_NAME)
                           ? (result = ReadNewRecord<Types>(ctx, object), true)
                           : false) ||
                      ...);
  if (!found) ctx.Fail("unknown \"$type\": " + std::string(typeName));
  return result;
}

template <class R>
bool ReadRecordPointer(ReadContext& ctx, Element v, std::shared_ptr<R>& out) {
  simdjson::dom::object object;
  if (v.get_object().get(object) != simdjson::SUCCESS) return false;

  std::string_view typeName;
  bool hasTypeName = false;
  if (ctx.options.typeMembers) {
    auto first = object.begin();
    if (first != object.end() && first.key() == "$type") {
      if (first.value().get_string().get(typeName) != simdjson::SUCCESS) {
        ctx.Fail("\"$type\" is not a text");
        return false;
      }
      hasTypeName = true;
    }
  }

  if constexpr (HasPolymorphicTypes<R>) {
    if (hasTypeName) {
      auto record = ReadNamedType<R>(ctx, typeName, object, static_cast<typename Polymorphic<R>::Types*>(nullptr));
      if (!record) return false;
      out = std::move(record);
      return true;
    }
  } else if constexpr (HasTypeName<R>) {
    if (hasTypeName && typeName != std::string_view(R::JSON_TYPE_NAME)) {
      ctx.Fail("unexpected \"$type\": " + std::string(typeName));
      return false;
    }
  }

  if constexpr (std::is_abstract_v<R>) {
    ctx.Fail("a polymorphic record without \"$type\"");
    return false;
  } else {
    out = ReadNewRecord<R>(ctx, object);
    return true;
  }
}

// List elements that are null or of the wrong type are left out, so holders never meet a hole.
template <class Vector>
bool ReadList(ReadContext& ctx, Element v, Vector& out) {
  simdjson::dom::array array;
  if (v.get_array().get(array) != simdjson::SUCCESS) return false;
  Vector list;
  list.reserve(array.size());
  for (Element item : array) {
    typename Vector::value_type value{};
    if (!item.is_null() && ReadValue(ctx, item, value)) list.push_back(std::move(value));
    if (ctx.failed()) return false;
  }
  out = std::move(list);
  return true;
}

template <class T>
bool ReadValue(ReadContext& ctx, Element v, T& out) {
  if constexpr (IsOptional<T>::value) {
    typename T::value_type inner{};
    if (!ReadValue(ctx, v, inner)) return false;
    out = std::move(inner);
    return true;
  } else if constexpr (IsSharedPtr<T>::value) {
    using Pointee = typename T::element_type;
    if constexpr (IsVector<Pointee>::value) {
      auto list = std::allocate_shared<Pointee>(ArenaAllocator<Pointee>{});
      if (!ReadList(ctx, v, *list)) return false;
      out = std::move(list);
      return true;
    } else {
      return ReadRecordPointer(ctx, v, out);
    }
  } else if constexpr (IsVector<T>::value) {
    return ReadList(ctx, v, out);
  } else if constexpr (Record<T>) {
    simdjson::dom::object object;
    if (v.get_object().get(object) != simdjson::SUCCESS) return false;
    T record{};
    ReadFields(ctx, object, record);
    out = std::move(record);
    return true;
  } else if constexpr (TextCoded<T>) {
    std::string_view text;
    if (v.get_string().get(text) != simdjson::SUCCESS) return false;
    return TextValue<T>::FromText(text, out);
  } else if constexpr (std::is_enum_v<T>) {
    std::underlying_type_t<T> number{};
    if (HasFraction(v)) return FailFraction(ctx);
    if (!ReadInteger(v, number)) return false;
    out = static_cast<T>(number);
    return true;
  } else {
    if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
      if (HasFraction(v)) return FailFraction(ctx);
    }
    return ReadScalar(v, out);
  }
}

}  // namespace detail

namespace detail {

// Reads the parsed root as a T into result.
template <class T>
void ReadRoot(Element root, const ReadOptions& options, DecodeResult<T>& result) {
  if (!root.is_object()) {
    result.error = "the JSON text is not an object";
    return;
  }
  ReadContext ctx(options);
  std::shared_ptr<T> record;
  ReadRecordPointer(ctx, root, record);
  if (ctx.failed()) {
    result.error = std::move(ctx.error);
    return;
  }
  result.value = std::move(record);
}

}  // namespace detail

template <class T>
DecodeResult<T> Decode(std::string_view text, const ReadOptions& options) {
  DecodeResult<T> result;
  try {
    const detail::ArenaScope arena;
    detail::Element root;
    if (detail::ParseRoot(text, options.maxDepth, root, result.error)) detail::ReadRoot(root, options, result);
  } catch (const std::exception& e) {
    // Only memory exhaustion can land here; it is reported like any other undecodable answer.
    result.value.reset();
    result.error = e.what();
  }
  return result;
}

template <class First, class Second>
std::pair<DecodeResult<First>, DecodeResult<Second>> DecodeBoth(std::string_view text, const ReadOptions& options) {
  std::pair<DecodeResult<First>, DecodeResult<Second>> results;
  try {
    const detail::ArenaScope arena;
    detail::Element root;
    if (detail::ParseRoot(text, options.maxDepth, root, results.first.error)) {
      detail::ReadRoot(root, options, results.first);
      detail::ReadRoot(root, options, results.second);
    } else {
      results.second.error = results.first.error;
    }
  } catch (const std::exception& e) {
    results = {};
    results.first.error = results.second.error = e.what();
  }
  return results;
}

}  // namespace ovf::json
