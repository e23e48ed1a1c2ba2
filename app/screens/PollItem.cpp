#include "app/screens/PollItem.h"

#include <string>

#include "app/screens/ElementPaths.h"
#include "engine/ui/Text.h"

namespace ovf {

void PollItem::SetContent(const Ref<Poll>& poll) {
    if (auto* question = FindComponent<engine::Text>(element(), "QuestionText"))
        question->text(poll ? poll->question : std::string());
}

}  // namespace ovf
