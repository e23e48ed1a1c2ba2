#include "app/screens/RatingItem.h"

#include <cmath>
#include <string>

#include "app/screens/ElementPaths.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Element.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace ovf {

void RatingItem::Init() {}

void RatingItem::SetContent(const Ref<Recipe>& recipe) {
    // Half stars from the average: 3.4 shows three and a half.
    const float halves = recipe ? std::round(recipe->rating * 2) : 0;
    for (int i = 0; i < STARS; ++i) {
        auto* star = FindComponent<engine::Image>(element(), "Star" + std::to_string(i + 1));
        if (star == nullptr) continue;
        const float left = halves - static_cast<float>(i * 2);
        const char* face = left >= 2 ? "icon:star" : left >= 1 ? "icon:star-half" : "icon:star-outline";
        if (auto sprite = engine::Sprites::Find(face)) star->sprite(sprite);
    }
}

void PollItem::SetContent(const Ref<Poll>& poll) {
    if (auto* question = FindComponent<engine::Text>(element(), "QuestionText"))
        question->text(poll ? poll->question : std::string());
}

}  // namespace ovf
