#pragma once

// The field declarations that map a record to JSON. A record lists its fields once, in a static
// Fields() function, and that one list drives both reading and writing:
//
//   struct Tag {
//     int32_t uid = 0;
//     std::string title;
//     static constexpr auto Fields() {
//       return std::make_tuple(json::Field("uid", &Tag::uid), json::Field("title", &Tag::title));
//     }
//   };
//
// A derived record puts its base's list first: std::tuple_cat(Response::Fields(), std::make_tuple(...)).
// This header stays light (no JSON library) so that every record header can include it.

#include <concepts>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

namespace ovf::json {

// A data member read from and written to one JSON key.
template <class Class, class Member>
struct FieldDesc {
  std::string_view key;
  Member Class::*member;
};

template <class Class, class Member>
constexpr FieldDesc<Class, Member> Field(std::string_view key, Member Class::*member) {
  return {key, member};
}

// A text member that also takes a value of any other JSON type, as that value's compact JSON text: a
// server that reports a failure as {"error":500} or {"error":true} still reports one. It is written
// as a text.
template <class Class>
struct AnyValueTextDesc {
  std::string_view key;
  std::string Class::*member;
};

template <class Class>
constexpr AnyValueTextDesc<Class> AnyValueText(std::string_view key, std::string Class::*member) {
  return {key, member};
}

// A value computed by a const member function: written, never read (for example a duration derived
// from a start and an end).
template <class Class, class Result>
struct ComputedDesc {
  std::string_view key;
  Result (Class::*getter)() const;
};

template <class Class, class Result>
constexpr ComputedDesc<Class, Result> Computed(std::string_view key, Result (Class::*getter)() const) {
  return {key, getter};
}

// A type with a Fields() list is a record: a JSON object.
template <class T>
concept Record = requires { T::Fields(); };

// A value type that travels as a JSON string (a date-time, for example) specialises TextValue:
//   static bool FromText(std::string_view text, T& out);   // false: the text is not such a value
//   static std::string ToText(const T& value);
template <class T>
struct TextValue;

template <class T>
concept TextCoded = requires(std::string_view text, T& out, const T& in) {
  { TextValue<T>::FromText(text, out) } -> std::same_as<bool>;
  { TextValue<T>::ToText(in) } -> std::same_as<std::string>;
};

// Records held through a pointer to an abstract base are polymorphic: each JSON object names its
// concrete type in a "$type" member, which must be its first member. The base specialises
// Polymorphic with the concrete types it may hold:
//   template <> struct json::Polymorphic<NodeData> {
//     using Types = std::tuple<ButtonNodeData, ImageNodeData, ...>;
//   };
// and every concrete type names itself with `static constexpr std::string_view JSON_TYPE_NAME`.
// A concrete record with a JSON_TYPE_NAME also checks a "$type" member when there is one.
template <class Base>
struct Polymorphic;

template <class T>
concept HasPolymorphicTypes = requires { typename Polymorphic<T>::Types; };

template <class T>
concept HasTypeName = requires {
  { T::JSON_TYPE_NAME } -> std::convertible_to<std::string_view>;
};

}  // namespace ovf::json
