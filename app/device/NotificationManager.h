#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/core/Singleton.h"
#include "engine/platform/notifications/LocalNotifications.h"

namespace ovf {

// The app's notifications: the local ones (the kitchen timers' alarms, scheduled outside the app so
// they ring with the app closed) and the broadcaster's editorial push messages, which the viewer can
// switch off in the settings.
class NotificationManager : public Singleton<NotificationManager> {
  public:
    using LocalFactory = std::function<std::shared_ptr<engine::LocalNotifications>()>;
    using PushFactory = std::function<std::shared_ptr<engine::PushNotifications>()>;

    void Init() override;
    // The push subscription follows Settings::redactionalNotificationsEnabled (start-up, and when the
    // settings view hides).
    void UpdateNotificationPreferences();

    bool hasNotificationPermission();
    // The notification's id, or -1 (nothing scheduled) without permission.
    int ScheduleNotification(const std::string& androidTitle, const std::string& body, int fireAfterSeconds,
                             const std::string& soundName);
    void CancelNotification(int notificationId);
    // The developer screen's way in: any notification as given.
    int SendNotification(const engine::LocalNotification& notification);
    void DeleteAllNotificationChannels();

    // Back in front after a pause: the notifications still on screen go.
    void OnApplicationPause(bool paused) override;
    // Messages are shown only while the app is not in front: paused or without focus.
    void OnApplicationFocus(bool focused) override;
    void OnDestroy() override;

    engine::LocalNotifications* local() const { return local_.get(); }
    engine::PushNotifications* push() const { return push_.get(); }

    // Where Init gets the services from (tests put their own in); empty factories give back the
    // desktop's.
    static void SetLocalFactory(LocalFactory factory);
    static void SetPushFactory(PushFactory factory);

  private:
    void UpdateInFront_();

    std::shared_ptr<engine::LocalNotifications> local_;
    std::shared_ptr<engine::PushNotifications> push_;
};

}  // namespace ovf
