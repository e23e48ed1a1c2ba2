/*
 * Runs the settings screen from stored settings and the app's managers. Init_ looks up the texts
 * and switches below the view and sets the fixed labels, and PrepareForShow brings the switches
 * and the recipe count in line with the current state. Show and Hide attach and detach the switch
 * handlers, which write each change straight to Settings. Row buttons that lead to another view
 * share OpenWithBackHere_, and those that lead to a web address share OpenAddress_. Lookups of
 * rows go through the table of groups, which therefore has to match the layout.
 */
#include "app/device/SettingsView.h"

#include <initializer_list>

#include "app/core/LanguageManager.h"
#include "app/core/LanguageTextIDs.h"
#include "app/core/Settings.h"
#include "app/core/StringExtensions.h"
#include "app/device/NotificationManager.h"
#include "app/device/ShareManager.h"
#include "app/device/ViewParts.h"
#include "app/personal/ShoppingListManager.h"
#include "app/ui/ViewsManager.h"
#include "app/widgets/SliderToggle.h"
#include "engine/platform/Platform.h"

namespace ovf {

namespace {
constexpr const char* BUTTONS = "ScrollRect/ScrollContent/ButtonsPanel/";

// The groups of rows, each a rounded card of the panel, and their rows.
struct RowGroup {
    // An initializer_list does not own its elements; the arrays behind these live as long as the
    // constant table below.
    const char* group;
    std::initializer_list<std::string_view> rows;
};
// A row moved to another card in the layout must move here too, or RowPath builds a path through
// the wrong group.
const RowGroup ROW_GROUPS[] = {
    {"KitchenGroup", {"TimersButton", "ShoppingListsButton"}},
    {"SwitchesGroup", {"NotificationsButton", "AudioButton"}},
    {"AppGroup", {"RateAppButton", "ShareAppButton", "PrivacyButton", "TermsButton", "AboutButton"}},
};

// For "AudioButton" and "SliderToggle" this gives
// "ScrollRect/ScrollContent/ButtonsPanel/SwitchesGroup/AudioButton/SliderToggle".
std::string ButtonPath(const char* button, const char* part) { return SettingsView::RowPath(button) + "/" + part; }
}  // namespace

// Searches the groups in table order for an exact name. "TermsButton" turns up in the third group
// and becomes "ScrollRect/ScrollContent/ButtonsPanel/AppGroup/TermsButton".
std::string SettingsView::RowPath(std::string_view row) {
    for (const RowGroup& group : ROW_GROUPS)
        for (std::string_view member : group.rows)
            if (member == row) return std::string(BUTTONS) + group.group + "/" + std::string(row);
    // A misspelled row ends here as well and is not reported; it merely yields a path without a
    // group.
    return std::string(BUTTONS) + std::string(row);
}

void SettingsView::Init_() {
    AnimatedView::Init_();
    headerText_ = view_parts::Find<engine::Text>(element(), "ScrollRect/ScrollContent/HeaderPanel/HeaderText");
    notificationsSliderToggle_ = view_parts::Find<SliderToggle>(element(), ButtonPath("NotificationsButton", "SliderToggle"));
    audioSliderToggle_ = view_parts::Find<SliderToggle>(element(), ButtonPath("AudioButton", "SliderToggle"));
    // Pairs the address of each handle with its row, so that one loop can fill the members.
    // AboutButton is left out, since this view keeps no handle for its label.
    const std::pair<engine::Handle<engine::Text>*, const char*> texts[] = {
        {&timersButtonText_, "TimersButton"},         {&shoppingListsButtonText_, "ShoppingListsButton"},
        {&notificationsButtonText_, "NotificationsButton"}, {&rateAppButtonText_, "RateAppButton"},
        {&shareAppButtonText_, "ShareAppButton"},     {&privacyButtonText_, "PrivacyButton"},
        {&termsButtonText_, "TermsButton"}};
    for (auto [text, button] : texts) *text = view_parts::Find<engine::Text>(element(), ButtonPath(button, "Text"));

    // The shopping lists label is not among these: it carries a count that can change between two
    // showings, so PrepareForShow sets it.
    view_parts::SetText(headerText_, view_parts::Text(LanguageTextIDs::SETTINGS_VIEW_HEADER_TEXT));
    view_parts::SetText(timersButtonText_, view_parts::Text(LanguageTextIDs::SETTINGS_VIEW_TIMERS_TEXT));
    view_parts::SetText(notificationsButtonText_, view_parts::Text(LanguageTextIDs::SETTINGS_VIEW_NOTIFICATIONS_TEXT));
    view_parts::SetText(rateAppButtonText_, view_parts::Text(LanguageTextIDs::SETTINGS_VIEW_RATE_APP_TEXT));
    view_parts::SetText(shareAppButtonText_, view_parts::Text(LanguageTextIDs::SETTINGS_VIEW_SHARE_APP_TEXT));
    view_parts::SetText(privacyButtonText_, view_parts::Text(LanguageTextIDs::SETTINGS_VIEW_PRIVACY_TEXT));
    view_parts::SetText(termsButtonText_, view_parts::Text(LanguageTextIDs::SETTINGS_VIEW_TERMS_TEXT));
    // Uses of a toggle in this view go through get() and a null check, so an absent switch is
    // skipped and the rest carries on.
    if (auto* toggle = notificationsSliderToggle_.get()) toggle->Init();
    if (auto* toggle = audioSliderToggle_.get()) toggle->Init();
}

std::string SettingsView::ShoppingListsLabel(int recipeCount) {
    // The label in the row's bold, the count in the lighter weight of the text around it.
    std::string label = "<b>" + view_parts::Text(LanguageTextIDs::SETTINGS_VIEW_SHOPPING_LISTS_TEXT) + "</b>";
    // A count of 3 appends " (3)" after the closing tag, outside the bold; zero or less appends
    // nothing.
    if (recipeCount > 0) label += " (" + std::to_string(recipeCount) + ")";
    return label;
}

// Reads settings, permission and saved recipes anew on each call, so changes made elsewhere since
// the last showing are picked up.
void SettingsView::PrepareForShow() {
    View::PrepareForShow();
    // Only the display takes the permission into account. With the choice stored as on and the
    // permission missing, the switch shows off while the setting stays true.
    if (auto* toggle = notificationsSliderToggle_.get())
        toggle->Show(Settings::redactionalNotificationsEnabled() &&
                     NotificationManager::Instance()->hasNotificationPermission());
    if (auto* toggle = audioSliderToggle_.get()) toggle->Show(Settings::startupAudioEnabled());
    const auto recipes = static_cast<int>(ShoppingListManager::Instance()->GetSavedRecipes().size());
    view_parts::SetText(shoppingListsButtonText_, ShoppingListsLabel(recipes));
    // Comes last, so that completion is reported only after the switches and labels have their
    // values.
    HandlePrepareForShowCompleted_();
}

void SettingsView::Show() {
    AnimatedView::Show();
    // A second Show without a Hide in between stops here; otherwise the handlers would be added
    // twice and each flip handled twice.
    if (subscribed_) return;
    subscribed_ = true;
    if (auto* toggle = notificationsSliderToggle_.get())
        toggle->OnSliderToggleToggled.Add(this, &SettingsView::HandleNotificationsSliderToggled_);
    if (auto* toggle = audioSliderToggle_.get())
        toggle->OnSliderToggleToggled.Add(this, &SettingsView::HandleAudioSliderToggled_);
}

// Undoes the subscriptions of Show with the same object and member pairs, and clears the flag so
// that the next Show subscribes again.
void SettingsView::Hide() {
    if (subscribed_) {
        subscribed_ = false;
        if (auto* toggle = notificationsSliderToggle_.get())
            toggle->OnSliderToggleToggled.Remove(this, &SettingsView::HandleNotificationsSliderToggled_);
        if (auto* toggle = audioSliderToggle_.get())
            toggle->OnSliderToggleToggled.Remove(this, &SettingsView::HandleAudioSliderToggled_);
    }
    // Outside the check above, so it runs on every Hide. The stored choice is already up to date
    // by then, because the handler saves it at each flip.
    NotificationManager::Instance()->UpdateNotificationPreferences();
    AnimatedView::Hide();
}

void SettingsView::HandleNotificationsSliderToggled_(bool isOn) {
    // Switching off needs no permission and is stored at once, as is switching on with permission.
    // Only switching on without it goes on to the popup.
    if (!isOn || NotificationManager::Instance()->hasNotificationPermission()) {
        Settings::redactionalNotificationsEnabled(isOn);
        return;
    }
    // Nothing has been stored yet at this point. The nested call that follows from the flip
    // arrives with isOn false and takes the early return above, so it goes one level deep.
    ViewsManager::Instance()->ShowMessagePopup(LanguageTextIDs::NO_NOTIFICATIONS_POPUP_TITLE,
                                               LanguageTextIDs::NO_NOTIFICATIONS_POPUP_MESSAGE, "OK");
    // Flipping back raises the switch's event again, now with off, which stores false.
    if (auto* toggle = notificationsSliderToggle_.get()) toggle->HandleToggled();
}

void SettingsView::HandleAudioSliderToggled_(bool isOn) { Settings::startupAudioEnabled(isOn); }

// A null element means the visit is not logged, which the developer menu uses. The way back is set
// before the view is shown, so it is in place once the new view is up.
void SettingsView::OpenWithBackHere_(const char* element, const char* view, bool resetVisitedBackViews) {
    if (element != nullptr) LogViewButton_(element);
    ViewsManager& views = *ViewsManager::Instance();
    views.SetBackViewForView(view, SETTINGS_VIEW);
    views.ShowView(view, resetVisitedBackViews);
}

// Logs without a null check, unlike OpenWithBackHere_, so callers pass a real element name.
void SettingsView::OpenAddress_(const char* element, const std::string& address) {
    LogViewButton_(element);
    engine::Platform::OpenURL(address);
}

void SettingsView::HandleTimersButtonClicked() { OpenWithBackHere_("TimersButton", TIMERS_VIEW, true); }
void SettingsView::HandleShoppingListsButtonClicked() {
    OpenWithBackHere_("ShoppingListsButton", SHOPPING_LISTS_VIEW, true);
}
void SettingsView::HandleAboutButtonClicked() { OpenWithBackHere_("AboutButton", ABOUT_VIEW, true); }
// The one caller that passes false for resetVisitedBackViews; the timers, shopping lists and about
// buttons pass true.
void SettingsView::HandleDeveloperMenuButtonClicked() { OpenWithBackHere_(nullptr, DEVELOPER_VIEW, false); }

void SettingsView::HandleRateAppButtonClicked() { OpenAddress_("RateAppButton", Settings::APP_URL_ANDROID()); }
void SettingsView::HandlePrivacyButtonClicked() { OpenAddress_("PrivacyButton", Settings::PRIVACY_URL()); }
void SettingsView::HandleTermsButtonClicked() { OpenAddress_("TermsButton", Settings::TERMS_URL()); }

// The click is logged first, so it counts even when there is no share handler and nothing opens.
void SettingsView::HandleShareAppButtonClicked() {
    LogViewButton_("ShareAppButton");
    // The translated message is the format string and the app's share address its argument, so a
    // translation needs the placeholder for the address to appear.
    const std::string message =
        StringExtensions::Format(view_parts::Text(LanguageTextIDs::APP_SHARE_MESSAGE), Settings::SHARE_APP_URL());
    if (IShare* share = ShareManager::Instance()->handler())
        share->ShareText(view_parts::Text(LanguageTextIDs::SHARE_TITLE), message);
}

}  // namespace ovf
