#pragma once

// Recognises the holder types the JSON mapping treats specially: optional values, shared records and
// lists.

#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

namespace ovf::json::detail {

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

}  // namespace ovf::json::detail
