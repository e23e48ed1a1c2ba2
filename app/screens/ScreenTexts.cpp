/*
 * Fetches texts by id from the language manager. Difficulty builds its id from a prefix and the
 * level, so level 2 looks up the prefix followed by "2".
 */
#include "app/screens/ScreenTexts.h"

#include "app/core/LanguageManager.h"
#include "app/core/LanguageTextIDs.h"
#include "engine/render/TextCase.h"

namespace ovf {

std::string ScreenTexts::Get(std::string_view id) { return LanguageManager::Instance()->GetLanguageText(id); }

std::string ScreenTexts::Upper(std::string_view text) { return engine::ToUpper(text); }

std::string ScreenTexts::Difficulty(int32_t level) {
    return Upper(Get(std::string(LanguageTextIDs::DIFFICULTY_PREFIX) + std::to_string(level)));
}

}  // namespace ovf
