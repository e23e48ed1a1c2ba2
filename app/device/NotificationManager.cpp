/*
 * Holds one local and one push notification service and forwards the app's requests, settings and
 * focus changes to them. Init has to run first: until then both pointers are null, and the calls
 * do nothing or report -1.
 */
#include "app/device/NotificationManager.h"

#include "app/core/Settings.h"
#include "engine/loop/Application.h"

namespace ovf {

namespace {

// A function-local static is made on first use, so a factory can be set however early in the
// start-up; until then it is empty and Init takes the default service.
NotificationManager::LocalFactory& LocalFactoryRef() {
    static NotificationManager::LocalFactory factory;
    return factory;
}

NotificationManager::PushFactory& PushFactoryRef() {
    static NotificationManager::PushFactory factory;
    return factory;
}

}  // namespace

void NotificationManager::SetLocalFactory(LocalFactory factory) { LocalFactoryRef() = std::move(factory); }
void NotificationManager::SetPushFactory(PushFactory factory) { PushFactoryRef() = std::move(factory); }

// The factories are read here, so setting one later changes nothing until the next Init. The
// in-front state goes to the push service before the subscription does.
void NotificationManager::Init() {
    local_ = LocalFactoryRef() ? LocalFactoryRef()() : engine::LocalNotifications::Desktop();
    // The push service of the deployment: its stream for the app's application id.
    push_ = PushFactoryRef() ? PushFactoryRef()()
                             : engine::PushNotifications::Stream(Settings::PUSH_URL() + "/push/v1/apps/" + Settings::PUSH_APP_ID() +
                                                                     "/stream",
                                                                 Settings::CA_FILE());
    UpdateInFront_();
    UpdateNotificationPreferences();
}

void NotificationManager::UpdateNotificationPreferences() {
    if (push_) push_->SetSubscription(Settings::redactionalNotificationsEnabled());
}

bool NotificationManager::hasNotificationPermission() { return local_ && local_->permitted(); }

int NotificationManager::ScheduleNotification(const std::string& androidTitle, const std::string& body,
                                              int fireAfterSeconds, const std::string& soundName) {
    // Permission is checked on this path, while SendNotification hands its notification on without
    // asking.
    if (!hasNotificationPermission()) return -1;
    engine::LocalNotification notification;
    notification.title = androidTitle;
    notification.body = body;
    notification.delaySeconds = fireAfterSeconds;
    notification.soundName = soundName;
    notification.channelId = "default";
    return local_->Schedule(notification);
}

int NotificationManager::SendNotification(const engine::LocalNotification& notification) {
    return local_ ? local_->Schedule(notification) : -1;
}

void NotificationManager::CancelNotification(int notificationId) {
    // The -1 of a notification that was not scheduled is passed over, so callers can cancel
    // without checking.
    if (local_ && notificationId >= 0) local_->Cancel(notificationId);
}

void NotificationManager::DeleteAllNotificationChannels() {
    if (local_) local_->DeleteAllChannels();
}

void NotificationManager::UpdateInFront_() {
    if (push_) push_->SetInFront(!engine::Application::isPaused() && engine::Application::isFocused());
}

// The argument is ignored because the state depends on pause and focus together.
void NotificationManager::OnApplicationFocus(bool) { UpdateInFront_(); }

void NotificationManager::OnDestroy() {
    // The stream's thread ends with the manager, not at the end of the program.
    if (push_) push_->SetSubscription(false);
}

void NotificationManager::OnApplicationPause(bool paused) {
    UpdateInFront_();
    if (paused) return;
    if (push_) push_->ClearShown();
    if (local_) local_->ClearShown();
}

}  // namespace ovf
