/*
 * Holds one process-wide SettingsPartners object, reached through Current and replaced through
 * Install, with the plain base class as the default.
 */
#include "app/device/SettingsPartners.h"

#include "app/core/Settings.h"
#include "engine/io/Log.h"

namespace ovf {

namespace {
// Built on first use, and Install keeps null out, so Current can dereference it unchecked.
std::shared_ptr<SettingsPartners>& Installed() {
    static std::shared_ptr<SettingsPartners> partners = std::make_shared<SettingsPartners>();
    return partners;
}
}  // namespace

void SettingsPartners::UpdateNotificationPreferences() {
    engine::log::Info("Push subscription: editorial notifications {}",
                      Settings::redactionalNotificationsEnabled() ? "on" : "off");
}

SettingsPartners& SettingsPartners::Current() { return *Installed(); }

// Lets go of the previous object, so a reference taken from Current earlier must not be kept
// across this call.
void SettingsPartners::Install(std::shared_ptr<SettingsPartners> partners) {
    Installed() = partners ? std::move(partners) : std::make_shared<SettingsPartners>();
}

}  // namespace ovf
