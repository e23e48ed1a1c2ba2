/*
 * Asks fontconfig for its best match and accepts it only if one of the match's family names equals
 * the requested one, ignoring case. The comparison covers the family, not the style.
 */
#include "font_lookup.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>

namespace ovf::tools {

namespace {

// The unsigned char parameter matters: std::tolower is undefined for negative values other than
// EOF.
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return s;
}

}  // namespace

std::string FindFontFile(const std::string& pattern) {
  std::string result;
  // A configuration of our own, destroyed again, rather than fontconfig's process-wide one that lives
  // until exit.
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return result;
  FcPattern* wanted = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
  if (!wanted) {
    FcConfigDestroy(config);
    return result;
  }
  FcChar8* wantedFamily = nullptr;
  // Read before the substitution below, which can add fallback families to the pattern.
  std::string family;
  if (FcPatternGetString(wanted, FC_FAMILY, 0, &wantedFamily) == FcResultMatch)
    family = Lower(reinterpret_cast<const char*>(wantedFamily));
  FcConfigSubstitute(config, wanted, FcMatchPattern);
  FcDefaultSubstitute(wanted);
  FcResult outcome = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, wanted, &outcome);
  if (match) {
    FcChar8* file = nullptr;
    // A pattern that names no family accepts whatever matches.
    bool sameFamily = family.empty();
    FcChar8* matchFamily = nullptr;
    // A font can carry several family names, so each is compared.
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &matchFamily) == FcResultMatch; ++i)
      if (Lower(reinterpret_cast<const char*>(matchFamily)) == family) sameFamily = true;
    // The string belongs to the match, so it is copied before the match is destroyed.
    if (sameFamily && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
      result = reinterpret_cast<const char*>(file);
    FcPatternDestroy(match);
  }
  FcPatternDestroy(wanted);
  FcConfigDestroy(config);
  return result;
}

}  // namespace ovf::tools
