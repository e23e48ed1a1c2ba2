#pragma once

#include "app/core/Language.h"

namespace ovf {

// Only the four picker option texts; the app does not register it.
class LanguageEnglish : public Language {
  public:
    void FillDictionary() override;
};

}  // namespace ovf
