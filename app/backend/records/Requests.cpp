#include "app/backend/records/Requests.h"

namespace ovf {

// The tag itself is not put in the list: the page lists filter by tag in the request address, and
// these bodies are never sent.
RequestArticlePages::RequestArticlePages(int32_t tagUid) {
  if (tagUid != -1) article_tags = MakeList<int32_t>();
}

RequestVideoPages::RequestVideoPages(int32_t tagUid) {
  if (tagUid != -1) video_tags = MakeList<int32_t>();
}

}  // namespace ovf
