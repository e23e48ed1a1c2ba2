/*
 * Hands the language manager a LanguageDutch under the name "Dutch", which the start steps later
 * select. Constructing a language empties the shared text table, so this has to run before a
 * language is selected.
 */
#include "app/core/InitLanguagesCommand.h"

#include "app/core/LanguageDutch.h"
#include "app/core/LanguageManager.h"

#include <memory>

namespace ovf {

void InitLanguagesCommand::Execute() {
    LanguageManager::Instance()->RegisterLanguage("Dutch", std::make_unique<LanguageDutch>());
}

}  // namespace ovf
