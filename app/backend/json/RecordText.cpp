#include "app/backend/json/RecordText.h"

#include <cstring>
#include <limits>
#include <ostream>
#include <stdexcept>

#include "app/backend/json/RecordArena.h"

namespace ovf {

static_assert(sizeof(RecordText) == sizeof(std::string), "a record's texts take the room they took as std::string");

RecordText& RecordText::operator=(const RecordText& other) {
  if (this != &other) *this = other.view();
  return *this;
}

RecordText& RecordText::operator=(RecordText&& other) noexcept {
  if (this != &other) {
    Release();
    Take(other);
  }
  return *this;
}

// A long text, or a text whose bytes are carved.
RecordText& RecordText::AssignElsewhere(std::string_view text) {
  if (IsLocal()) {
    Adopt(text);
  } else if (text.size() == size_) {
    // Carved storage of the same length: the bytes fit where they are (they may be a piece of them).
    std::memmove(const_cast<char*>(data_), text.data(), text.size());
  } else {
    // The new bytes may be a piece of the old ones: copy them before the old storage goes.
    RecordText fresh(text);
    Release();
    Take(fresh);
  }
  return *this;
}

void RecordText::clear() noexcept {
  Release();
  data_ = local_;
  size_ = 0;
  local_[0] = '\0';
}

void RecordText::Adopt(std::string_view text) {
  if (text.size() > std::numeric_limits<std::uint32_t>::max() - 1) throw std::length_error("text too long");
  char* bytes = local_;
  if (text.size() > LOCAL_CAPACITY) {
    bytes = static_cast<char*>(json::detail::ArenaAllocate(text.size() + 1));
    std::memcpy(bytes, text.data(), text.size());
  } else if (!text.empty()) {
    std::memmove(bytes, text.data(), text.size());  // a piece of this text's own local bytes, perhaps
  }
  bytes[text.size()] = '\0';
  data_ = bytes;
  size_ = static_cast<std::uint32_t>(text.size());
}

void RecordText::Take(RecordText& other) noexcept {
  size_ = other.size_;
  if (other.IsLocal()) {
    std::memcpy(local_, other.local_, sizeof(local_));
    data_ = local_;
  } else {
    data_ = other.data_;
  }
  other.data_ = other.local_;
  other.size_ = 0;
  other.local_[0] = '\0';
}

void RecordText::Release() noexcept {
  if (!IsLocal()) json::detail::ArenaDeallocate(const_cast<char*>(data_), size_ + std::size_t{1});
}

std::string RecordText::Join(std::string_view a, std::string_view b) {
  std::string joined;
  joined.reserve(a.size() + b.size());
  joined.append(a);
  joined.append(b);
  return joined;
}

std::ostream& operator<<(std::ostream& out, const RecordText& text) { return out << text.view(); }

}  // namespace ovf
