/*
 * Fills in the version once at initialisation, resets the scroll position and tap count before
 * each showing, and answers taps by opening web pages or, after enough taps on the version, the
 * developer menu through the settings view.
 */
#include "app/device/AboutView.h"

#include "app/core/Settings.h"
#include "app/device/SettingsView.h"
#include "app/device/Toast.h"
#include "app/device/ViewParts.h"
#include "app/ui/ViewsManager.h"
#include "engine/platform/Platform.h"

namespace ovf {

void AboutView::Init_() {
    AnimatedView::Init_();
    scrollRect_ = view_parts::Find<engine::ScrollRect>(element(), "ScrollRect");
    versionText_ = view_parts::Find<engine::Text>(element(), "ScrollRect/ScrollContent/VersionText");
    view_parts::SetText(versionText_, "v" + engine::Platform::version());
}

void AboutView::PrepareForShow() {
    View::PrepareForShow();
    // Taps from an earlier visit do not count towards the developer menu.
    versionTaps_ = 0;
    if (auto* scroll = scrollRect_.get()) {
        // Stops leftover scrolling first, which could otherwise carry the list away from the top
        // (position 1).
        scroll->StopMovement();
        scroll->verticalNormalizedPosition(1);
    }
    HandlePrepareForShowCompleted_();
}

void AboutView::HandleWebsiteLinkClicked() {
    LogViewButton_("WebsiteLink");
    engine::Platform::OpenURL(Settings::WEBSITE_URL());
}

void AboutView::HandleQuestionsLinkClicked() {
    LogViewButton_("QuestionsLink");
    engine::Platform::OpenURL(Settings::WEBSITE_URL() + QUESTIONS_PATH);
}

void AboutView::HandleVersionTextClicked() {
    if (++versionTaps_ < DEVELOPER_MENU_TAPS) return;
    versionTaps_ = 0;
    Toast::Show("Ontwikkelaarsmenu");
    // The cast gives null for a missing view or another type; then just the notice appears.
    if (auto* settings = dynamic_cast<SettingsView*>(ViewsManager::Instance()->FindView(SETTINGS_VIEW)))
        settings->HandleDeveloperMenuButtonClicked();
}

}  // namespace ovf
