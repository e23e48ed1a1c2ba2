#include "app/backend/json/JsonRead.h"

#include <algorithm>

namespace ovf::json::detail {

namespace {

// Room the parser keeps for small answers, so that most decodes reuse its buffers.
constexpr std::size_t INITIAL_CAPACITY_ = 64 * 1024;

}  // namespace

bool ParseRoot(std::string_view text, std::size_t maxDepth, Element& root, std::string& error) {
  // The parser keeps its buffers between answers. Answers are decoded on the main thread; giving each
  // thread its own parser keeps the reader safe should another thread ever decode too.
  thread_local simdjson::dom::parser parser;
  const std::size_t depth = std::max<std::size_t>(maxDepth, 1);
  if (parser.max_depth() != depth || parser.capacity() < text.size()) {
    const auto code = parser.allocate(std::max(text.size(), INITIAL_CAPACITY_), depth);
    if (code != simdjson::SUCCESS) {
      error = simdjson::error_message(code);
      return false;
    }
  }
  const auto code = parser.parse(text.data(), text.size(), true).get(root);
  if (code != simdjson::SUCCESS) {
    error = simdjson::error_message(code);
    return false;
  }
  return true;
}

}  // namespace ovf::json::detail
