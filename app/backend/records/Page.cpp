#include "app/backend/records/Page.h"

#include <utility>

namespace ovf {

CallToAction::CallToAction(std::string title, std::string type, std::string external, std::optional<int32_t> recipe,
                           std::optional<int32_t> article_page, std::optional<int32_t> video_page)
    : button_title(std::move(title)),
      button_type(std::move(type)),
      button_external(std::move(external)),
      button_recipe(recipe),
      button_article_page(article_page),
      button_video_page(video_page) {}

void PageContent::ProcessContent() {
  if (button_type.empty()) return;
  call_to_action = std::make_shared<CallToAction>(button_title, button_type, button_external, button_recipe,
                                                  button_article_page, button_video_page);
}

void Page::SetDateTime() { createdDateTime = DateTime::FromUnixSeconds(created); }

void Page::ProcessContent() {
  if (!content) content = MakeList<Ref<PageContent>>();
  for (const auto& block : *content) {
    if (block) block->ProcessContent();
  }
  if (!tags) tags = MakeList<std::string>();
}

}  // namespace ovf
