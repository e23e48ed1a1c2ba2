#pragma once

#include <optional>
#include <string>

#include "engine/ui/Text.h"

namespace ovf {

// A label that shortens itself to fit its rectangle: when the text is wider than the rectangle, it
// becomes the characters the layout placed, less four, followed by "..."; the new text is applied on
// the next frame, so a long text shortens over a few frames until it fits. A text that fits is never
// changed, nor one of which fewer than four characters fit.
class TextTruncatedReplace : public engine::Text {
  public:
    static constexpr int KEPT_BACK_CHARACTERS_ = 4;
    static constexpr const char* ELLIPSIS_ = "...";

    const std::optional<std::string>& updatedText() const { return updatedText_; }

    void Update() override;

  protected:
    void OnTextLaidOut(const engine::TextLayout& layout) override;

  private:
    std::optional<std::string> updatedText_;
};

}  // namespace ovf
