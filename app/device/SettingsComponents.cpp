/*
 * Fills the engine's component registry with the settings screens and the toast, then ties button
 * handler names to member functions of three of those views. Both steps work with plain strings:
 * each class is registered under a name equal to its own, and the handler tables repeat that name
 * to say which component they belong to. Layout files know a class or handler by these strings
 * alone, so a changed string here has to change there too.
 */
#include "app/device/SettingsComponents.h"

#include <utility>

#include "app/device/AboutView.h"
#include "app/device/DeveloperView.h"
#include "app/device/PhotoComponents.h"
#include "app/device/SettingsView.h"
#include "app/device/Toast.h"
#include "app/device/HandlerRegistration.h"
#include "engine/layout/ComponentRegistry.h"

namespace ovf {

// In each handler row the compiler checks the member pointer but not the name beside it, so a
// misspelled name still builds. A new button needs its own row in the table of its view.
void RegisterSettingsComponents() {
    auto& registry = engine::ComponentRegistry::Get();
    registry.Register<SettingsView>("SettingsView");
    registry.Register<AboutView>("AboutView");
    registry.Register<DeveloperView>("DeveloperView");
    // Has no handler table below, because a toast takes no input and closes itself on a timer.
    registry.Register<Toast>("Toast");
    // The photo components have their own registration function, so a caller of this one gets them
    // as well.
    RegisterPhotoComponents();
    // The two switches are missing from this table on purpose: SettingsView subscribes to their
    // toggle events itself in Show and leaves them again in Hide.
    RegisterHandlers<SettingsView>(
        "SettingsView", {{"HandleTimersButtonClicked", &SettingsView::HandleTimersButtonClicked},
                         {"HandleShoppingListsButtonClicked", &SettingsView::HandleShoppingListsButtonClicked},
                         {"HandleAboutButtonClicked", &SettingsView::HandleAboutButtonClicked},
                         {"HandleRateAppButtonClicked", &SettingsView::HandleRateAppButtonClicked},
                         {"HandleShareAppButtonClicked", &SettingsView::HandleShareAppButtonClicked},
                         {"HandlePrivacyButtonClicked", &SettingsView::HandlePrivacyButtonClicked},
                         {"HandleTermsButtonClicked", &SettingsView::HandleTermsButtonClicked},
                         {"HandleDeveloperMenuButtonClicked", &SettingsView::HandleDeveloperMenuButtonClicked}});
    RegisterHandlers<AboutView>("AboutView",
                                {{"HandleWebsiteLinkClicked", &AboutView::HandleWebsiteLinkClicked},
                                 {"HandleQuestionsLinkClicked", &AboutView::HandleQuestionsLinkClicked},
                                 {"HandleVersionTextClicked", &AboutView::HandleVersionTextClicked}});
    RegisterHandlers<DeveloperView>(
        "DeveloperView",
        {{"HandleRecipeWithInteractiveVideoButtonClicked", &DeveloperView::HandleRecipeWithInteractiveVideoButtonClicked},
         {"HandleRecipeWithRegularVideoButtonClicked", &DeveloperView::HandleRecipeWithRegularVideoButtonClicked},
         {"HandleDevInteractiveVideoButtonClicked", &DeveloperView::HandleDevInteractiveVideoButtonClicked},
         {"HandleAtTrackerButtonClicked", &DeveloperView::HandleAtTrackerButtonClicked},
         {"HandleLocalNotificationsButtonClicked", &DeveloperView::HandleLocalNotificationsButtonClicked},
         {"HandleGalleryButtonClicked", &DeveloperView::HandleGalleryButtonClicked},
         {"HandleNativeSharingButtonClicked", &DeveloperView::HandleNativeSharingButtonClicked},
         {"HandlePermissionButtonClicked", &DeveloperView::HandlePermissionButtonClicked}});
}

}  // namespace ovf
