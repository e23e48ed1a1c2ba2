/*
 * Declares two plain picture records, each with a table that ties its JSON names to its members.
 */
#pragma once

#include "app/backend/records/Common.h"

namespace ovf {

struct ImageData {
  RecordText url;
  RecordText title;
  RecordText alternative;
  RecordText description;

  // Each entry pairs a JSON name with the member that holds its value. A new member needs an entry
  // here to take part in the JSON.
  static constexpr auto Fields() {
    return std::make_tuple(json::Field("url", &ImageData::url), json::Field("title", &ImageData::title),
                           json::Field("alternative", &ImageData::alternative),
                           json::Field("description", &ImageData::description));
  }
};

// A baker's portrait: the same four fields as a picture.
struct Mugshot {
  RecordText url;
  RecordText title;
  RecordText alternative;
  RecordText description;

  static constexpr auto Fields() {
    return std::make_tuple(json::Field("url", &Mugshot::url), json::Field("title", &Mugshot::title),
                           json::Field("alternative", &Mugshot::alternative),
                           json::Field("description", &Mugshot::description));
  }
};

}  // namespace ovf
