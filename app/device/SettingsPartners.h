#pragma once

#include <memory>

namespace ovf {

// What the settings view asks of parts of the app built elsewhere: the notification permission and the
// push subscription (the notifications manager) and the number of recipes on the shopping list (the
// shopping lists manager). Each part installs its implementation with SettingsPartners::Install as it
// lands; until then this base stands in: the desktop grants notifications (it has no permission gate),
// the push subscription change is logged, and the shopping list is empty.
class SettingsPartners {
  public:
    virtual ~SettingsPartners() = default;

    // NotificationManager.hasNotificationPermission.
    virtual bool hasNotificationPermission() const { return true; }
    // NotificationManager.UpdateNotificationPreferences: the push subscription follows the stored choice.
    virtual void UpdateNotificationPreferences();
    // ShoppingListManager: the number of recipes on the shopping list.
    virtual int shoppingListRecipeCount() const { return 0; }

    static SettingsPartners& Current();
    // Empty puts the stand-in back.
    static void Install(std::shared_ptr<SettingsPartners> partners);
};

}  // namespace ovf
