#pragma once

// What every content record header needs: the holders and the field declarations.
//
// A record or list that can be missing, or that several holders share, is held through a
// std::shared_ptr: an empty pointer is a missing value. A view that takes a recipe from the home feed
// and makes it the current recipe holds the same record as the feed.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "app/backend/json/Field.h"
#include "app/backend/json/RecordText.h"

namespace ovf {

template <class T>
using Ref = std::shared_ptr<T>;

template <class T>
using List = std::shared_ptr<std::vector<T>>;

template <class T>
List<T> MakeList() {
  return std::make_shared<std::vector<T>>();
}

}  // namespace ovf
