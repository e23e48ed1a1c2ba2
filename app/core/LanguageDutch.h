#pragma once

#include "app/core/Language.h"

namespace ovf {

// The app's one full language: every screen text in Dutch.
class LanguageDutch : public Language {
  public:
    void FillDictionary() override;
};

}  // namespace ovf
