/*
 * Completes decoded pages: dates are converted, and missing lists and buttons are formed.
 */
#include "app/backend/records/Page.h"

#include <utility>

namespace ovf {

CallToAction::CallToAction(std::string_view title, std::string_view type, std::string_view external, std::optional<int32_t> recipe,
                           std::optional<int32_t> article_page, std::optional<int32_t> video_page)
    : button_title(title),
      button_type(type),
      button_external(external),
      button_recipe(recipe),
      button_article_page(article_page),
      button_video_page(video_page) {}

void PageContent::ProcessContent() {
  // Without a button type, call_to_action keeps whatever it held, including a decoded one.
  if (button_type.empty()) return;
  call_to_action = std::make_shared<CallToAction>(button_title, button_type, button_external, button_recipe,
                                                  button_article_page, button_video_page);
}

void Page::SetDateTime() { createdDateTime = DateTime::FromUnixSeconds(created); }

void Page::ProcessContent() {
  if (!content) content = MakeList<Ref<PageContent>>();
  for (const auto& block : *content) {
    // The list may hold null blocks, which are skipped.
    if (block) block->ProcessContent();
  }
  // Together with the content list above, this lets later code iterate without a null test.
  if (!tags) tags = MakeList<std::string>();
}

}  // namespace ovf
