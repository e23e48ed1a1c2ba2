/*
 * Brings text into one comparable form in two steps: StripMarkup removes tags and entities, then
 * utf8proc decomposes, strips marks and folds case. The markup goes first, so that characters
 * written as entities are folded too.
 */
#include "server/TextFold.h"

#include <utf8proc.h>

#include <array>
#include <cstdlib>
#include <utility>

namespace ovf::server {
namespace {

// Replaces tags by a blank (so words on both sides stay apart) and resolves the entities the
// catalogue's markup uses.
std::string StripMarkup(std::string_view text) {
  // The count must equal the number of entries: an empty entity would match everywhere without
  // moving i, and the loop would not end.
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 7> kEntities{{
      {"&amp;", "&"}, {"&nbsp;", " "}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"},
      {"&apos;", "'"},
  }};
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    char c = text[i];
    if (c == '<') {
      auto end = text.find('>', i);
      // A "<" without a later ">" is kept as text.
      if (end != std::string_view::npos) {
        out.push_back(' ');
        i = end + 1;
        continue;
      }
    } else if (c == '&') {
      bool replaced = false;
      for (const auto& [entity, value] : kEntities) {
        if (text.substr(i, entity.size()) == entity) {
          out += value;
          // Skips the whole entity, so its result is not read again: "&amp;lt;" becomes "&lt;",
          // not "<".
          i += entity.size();
          replaced = true;
          break;
        }
      }
      if (replaced) continue;
    }
    out.push_back(c);
    ++i;
  }
  return out;
}

}  // namespace

std::string FoldForSearch(std::string_view text) {
  std::string plain = StripMarkup(text);
  utf8proc_uint8_t* folded = nullptr;
  auto options = static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPAT | UTF8PROC_DECOMPOSE |
                                                UTF8PROC_STRIPMARK | UTF8PROC_CASEFOLD);
  utf8proc_ssize_t length = utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(plain.data()),
                                         static_cast<utf8proc_ssize_t>(plain.size()), &folded, options);
  if (length < 0) {
    // Text that is not valid UTF-8 is still searchable by its ASCII letters.
    for (char& c : plain) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return plain;
  }
  std::string out(reinterpret_cast<const char*>(folded), static_cast<std::size_t>(length));
  // utf8proc_map allocates the result with malloc and leaves freeing it to the caller.
  std::free(folded);
  return out;
}

}  // namespace ovf::server
