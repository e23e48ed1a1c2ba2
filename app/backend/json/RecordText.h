#pragma once

// The text of a record read from JSON. A home feed holds thousands of texts of a few dozen bytes; as
// std::string each of them beyond 15 bytes was a heap call when decoded and another when released.
// A RecordText keeps up to LOCAL_CAPACITY bytes inside itself and carves longer ones from the decode's
// record blocks (RecordArena.h), so decoding a feed asks the heap for almost nothing.
//
// It is a value like std::string: copies are independent, and a text taken from a record stays valid
// after the rest of its answer is gone (its bytes keep their block alive, on whichever thread it is
// released). Holders read it as a std::string_view, hand it to code that takes a std::string (the
// conversion copies), compare it with any text and join it with +. Outside a decode its bytes come
// from the heap.

#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

namespace ovf {

class RecordText {
 public:
  // Texts up to this many bytes live inside the RecordText.
  static constexpr std::size_t LOCAL_CAPACITY = 19;

  RecordText() noexcept { local_[0] = '\0'; }
  // Explicit from the standard texts, so that `cond ? record.title : std::string()` is a std::string;
  // assignment takes them as they are.
  explicit RecordText(std::string_view text) { Adopt(text); }
  explicit RecordText(const std::string& text) : RecordText(std::string_view(text)) {}
  RecordText(const char* text) : RecordText(std::string_view(text)) {}  // NOLINT(google-explicit-constructor)
  RecordText(const RecordText& other) : RecordText(other.view()) {}
  RecordText(RecordText&& other) noexcept { Take(other); }
  ~RecordText() { Release(); }

  RecordText& operator=(const RecordText& other);
  RecordText& operator=(RecordText&& other) noexcept;
  RecordText& operator=(std::string_view text) {
    // The common case of a decode, a short text into a text that holds its bytes itself, stays in line.
    if (IsLocal() && text.size() <= LOCAL_CAPACITY) {
      if (!text.empty()) std::memmove(local_, text.data(), text.size());  // it may be a piece of itself
      local_[text.size()] = '\0';
      size_ = static_cast<std::uint32_t>(text.size());
      return *this;
    }
    return AssignElsewhere(text);
  }
  RecordText& operator=(const char* text) { return *this = std::string_view(text); }
  RecordText& operator=(const std::string& text) { return *this = std::string_view(text); }

  std::string_view view() const noexcept { return {data_, size_}; }
  operator std::string_view() const noexcept { return view(); }  // NOLINT(google-explicit-constructor)
  operator std::string() const { return std::string(view()); }    // NOLINT(google-explicit-constructor)
  std::string str() const { return std::string(view()); }

  const char* data() const noexcept { return data_; }
  const char* c_str() const noexcept { return data_; }  // always ends in a NUL byte
  std::size_t size() const noexcept { return size_; }
  std::size_t length() const noexcept { return size_; }
  bool empty() const noexcept { return size_ == 0; }
  const char* begin() const noexcept { return data_; }
  const char* end() const noexcept { return data_ + size_; }
  char operator[](std::size_t i) const noexcept { return data_[i]; }
  char front() const noexcept { return data_[0]; }
  char back() const noexcept { return data_[size_ - 1]; }
  void clear() noexcept;

  std::size_t find(std::string_view what, std::size_t from = 0) const noexcept { return view().find(what, from); }
  std::size_t find(char what, std::size_t from = 0) const noexcept { return view().find(what, from); }
  std::string substr(std::size_t from, std::size_t count = std::string_view::npos) const {
    return std::string(view().substr(from, count));
  }
  bool starts_with(std::string_view prefix) const noexcept { return view().starts_with(prefix); }
  bool ends_with(std::string_view suffix) const noexcept { return view().ends_with(suffix); }

  friend bool operator==(const RecordText& a, std::string_view b) noexcept { return a.view() == b; }
  friend std::strong_ordering operator<=>(const RecordText& a, std::string_view b) noexcept {
    return a.view() <=> b;
  }
  friend std::string operator+(const RecordText& a, std::string_view b) { return Join(a.view(), b); }
  friend std::string operator+(std::string_view a, const RecordText& b) { return Join(a, b.view()); }
  friend std::string operator+(const RecordText& a, const RecordText& b) { return Join(a.view(), b.view()); }
  friend std::string operator+(const RecordText& a, const char* b) { return Join(a.view(), b); }
  friend std::string operator+(const char* a, const RecordText& b) { return Join(a, b.view()); }
  friend std::string operator+(const RecordText& a, const std::string& b) { return Join(a.view(), b); }
  friend std::string operator+(const std::string& a, const RecordText& b) { return Join(a, b.view()); }
  friend std::string operator+(const RecordText& a, char b) { return Join(a.view(), std::string_view(&b, 1)); }
  friend std::string operator+(char a, const RecordText& b) { return Join(std::string_view(&a, 1), b.view()); }
  friend std::ostream& operator<<(std::ostream& out, const RecordText& text);

 private:
  bool IsLocal() const noexcept { return data_ == local_; }
  // Copies text into fresh storage (it may be a piece of this text's local bytes); the current storage
  // must already be released or be local.
  void Adopt(std::string_view text);
  // Moves other's storage here and leaves other empty; the current storage must already be released.
  void Take(RecordText& other) noexcept;
  void Release() noexcept;
  RecordText& AssignElsewhere(std::string_view text);
  static std::string Join(std::string_view a, std::string_view b);

  const char* data_ = local_;
  std::uint32_t size_ = 0;
  char local_[LOCAL_CAPACITY + 1];
};

}  // namespace ovf

template <>
struct std::hash<ovf::RecordText> {
  std::size_t operator()(const ovf::RecordText& text) const noexcept { return std::hash<std::string_view>{}(text); }
};
