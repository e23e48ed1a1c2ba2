#pragma once

#include "app/ui/AnimatedView.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Text.h"
#include "engine/widgets/ScrollRect.h"

namespace ovf {

// About the app: the programme's artwork, the version ("v" and the app's version) and links to the
// programme's website and its questions page. Seven taps on the version open the developer view.
class AboutView : public AnimatedView {
  public:
    static constexpr int DEVELOPER_MENU_TAPS = 7;
    static constexpr const char* QUESTIONS_PATH = "/vragen";

    void Init_() override;
    void PrepareForShow() override;

    void HandleWebsiteLinkClicked();
    void HandleQuestionsLinkClicked();
    // Counts the taps on the version; the seventh shows the short "Ontwikkelaarsmenu" notice and
    // opens the developer view.
    void HandleVersionTextClicked();

  private:
    engine::Handle<engine::ScrollRect> scrollRect_;
    engine::Handle<engine::Text> versionText_;
    int versionTaps_ = 0;
};

}  // namespace ovf
