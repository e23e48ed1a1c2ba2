#pragma once

// Writing records as compact JSON: fields in the order of the record's field list, a field left out
// when it holds nothing (an absent optional, an empty record or list pointer); numbers, booleans, texts
// and empty lists are always written.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "app/backend/json/Field.h"
#include "app/backend/json/Json.h"
#include "app/backend/json/TypeTraits.h"

namespace ovf::json {
namespace detail {

// Appends text as a JSON string. Invalid UTF-8 is written as U+FFFD, so the output is always valid JSON.
void AppendString(std::string& out, std::string_view text);
void AppendNumber(std::string& out, int64_t value);
void AppendNumber(std::string& out, uint64_t value);
// Shortest text that reads back as the same value, with ".0" on whole numbers; not-a-number and
// infinities, which JSON cannot hold, are written as null.
void AppendNumber(std::string& out, double value);
void AppendNumber(std::string& out, float value);

template <class T>
bool IsAbsent(const T& value) {
  if constexpr (IsOptional<T>::value || IsSharedPtr<T>::value) {
    return !value;
  } else {
    return false;
  }
}

template <class T>
void WriteValue(std::string& out, const T& value, const WriteOptions& options);

template <class R>
void WriteRecord(std::string& out, const R& record, const WriteOptions& options);

template <class V>
void WriteMember(std::string& out, bool& first, std::string_view key, const V& value,
                 const WriteOptions& options) {
  if (IsAbsent(value)) return;
  if (!first) out.push_back(',');
  first = false;
  AppendString(out, key);
  out.push_back(':');
  WriteValue(out, value, options);
}

template <class R, class C, class M>
void WriteField(std::string& out, bool& first, const R& record, const FieldDesc<C, M>& field,
                const WriteOptions& options) {
  WriteMember(out, first, field.key, record.*(field.member), options);
}

template <class R, class C>
void WriteField(std::string& out, bool& first, const R& record, const AnyValueTextDesc<C>& field,
                const WriteOptions& options) {
  WriteMember(out, first, field.key, record.*(field.member), options);
}

template <class R, class C, class Result>
void WriteField(std::string& out, bool& first, const R& record, const ComputedDesc<C, Result>& field,
                const WriteOptions& options) {
  WriteMember(out, first, field.key, (record.*(field.getter))(), options);
}

template <class R>
void WriteRecord(std::string& out, const R& record, const WriteOptions& options) {
  static constexpr auto fields = R::Fields();
  out.push_back('{');
  bool first = true;
  if constexpr (HasTypeName<R>) {
    if (options.typeMembers) WriteMember(out, first, "$type", std::string_view(R::JSON_TYPE_NAME), options);
  }
  std::apply([&](const auto&... field) { (WriteField(out, first, record, field, options), ...); }, fields);
  out.push_back('}');
}

// Writes a record held through its polymorphic base as its concrete type.
template <class Base, class... Types>
void WriteConcrete(std::string& out, const Base& record, const WriteOptions& options, std::tuple<Types...>*) {
  const bool written = ((typeid(record) == typeid(Types)
                             ? (WriteRecord(out, static_cast<const Types&>(record), options), true)
                             : false) ||
                        ...);
  if (!written) out += "null";  // a type the base does not list cannot be written
}

template <class T>
void WriteValue(std::string& out, const T& value, const WriteOptions& options) {
  if constexpr (IsOptional<T>::value) {
    if (value) {
      WriteValue(out, *value, options);
    } else {
      out += "null";
    }
  } else if constexpr (IsSharedPtr<T>::value) {
    using Pointee = typename T::element_type;
    if (!value) {
      out += "null";
    } else if constexpr (HasPolymorphicTypes<Pointee>) {
      WriteConcrete(out, *value, options, static_cast<typename Polymorphic<Pointee>::Types*>(nullptr));
    } else {
      WriteValue(out, *value, options);
    }
  } else if constexpr (IsVector<T>::value) {
    out.push_back('[');
    bool first = true;
    for (const auto& item : value) {
      if (!first) out.push_back(',');
      first = false;
      WriteValue(out, item, options);
    }
    out.push_back(']');
  } else if constexpr (Record<T>) {
    WriteRecord(out, value, options);
  } else if constexpr (TextCoded<T>) {
    AppendString(out, TextValue<T>::ToText(value));
  } else if constexpr (std::is_same_v<T, bool>) {
    out += value ? "true" : "false";
  } else if constexpr (std::is_enum_v<T>) {
    WriteValue(out, static_cast<std::underlying_type_t<T>>(value), options);
  } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
    AppendNumber(out, static_cast<int64_t>(value));
  } else if constexpr (std::is_integral_v<T>) {
    AppendNumber(out, static_cast<uint64_t>(value));
  } else if constexpr (std::is_floating_point_v<T>) {
    AppendNumber(out, value);
  } else {
    static_assert(std::is_convertible_v<const T&, std::string_view>, "no JSON form for this type");
    AppendString(out, std::string_view(value));
  }
}

}  // namespace detail

template <class T>
std::string Encode(const T& record, const WriteOptions& options) {
  std::string out;
  detail::WriteValue(out, record, options);
  return out;
}

}  // namespace ovf::json
