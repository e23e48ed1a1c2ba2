/*
 * Describes a poll and the answers it offers as plain records. Both pair their members with JSON
 * keys in a static Fields() table, and Poll puts the table of its Response base ahead of its own,
 * so a poll carries the API's version as well.
 */
#pragma once

#include "app/backend/records/Media.h"
#include "app/backend/records/Response.h"

namespace ovf {

struct Answer {
  int32_t uid = 0;
  RecordText title;
  Ref<ImageData> image;
  int32_t counter = 0;  // votes so far

  static constexpr auto Fields() {
    return std::make_tuple(json::Field("uid", &Answer::uid), json::Field("title", &Answer::title),
                           json::Field("image", &Answer::image), json::Field("counter", &Answer::counter));
  }
};

struct Poll : Response {
  int32_t uid = 0;
  RecordText question;
  RecordText description;
  List<Ref<Answer>> answers;
  double end = 0.0;  // closing time, Unix seconds

  static constexpr auto Fields() {
    // A member added to Poll needs an entry here too, because this table is what ties it to a key.
    return std::tuple_cat(Response::Fields(),
                          std::make_tuple(json::Field("uid", &Poll::uid), json::Field("question", &Poll::question),
                                          json::Field("description", &Poll::description),
                                          json::Field("answers", &Poll::answers), json::Field("end", &Poll::end)));
  }
};

}  // namespace ovf
