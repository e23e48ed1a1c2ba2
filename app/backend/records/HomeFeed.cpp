/*
 * Turns the Unix times of decoded feed records into local date-times; call these methods after the
 * source fields are filled.
 */
#include "app/backend/records/HomeFeed.h"

namespace ovf {

void LintContent::SetDateTime() {
  if (created) createdDateTime = DateTime::FromUnixSeconds(*created);
}

void Latest::SetDateTimes() {
  articleDateTime = DateTime::FromUnixSeconds(article.value_or(0.0));
  videoDateTime = DateTime::FromUnixSeconds(video.value_or(0.0));
  recipeDateTime = DateTime::FromUnixSeconds(recipe.value_or(0.0));
}

}  // namespace ovf
