#pragma once

#include <memory>
#include <string>

namespace engine {

// One local notification as the app asks for it: shown after a delay with a title and a message, a
// sound (by name), vibration and lights, on a channel.
struct LocalNotification {
    // The id to give it, or -1 to let the service choose one.
    int id = -1;
    std::string title;
    std::string body;
    double delaySeconds = 0;
    bool sound = true;
    bool vibrate = true;
    bool lights = true;
    std::string soundName;
    std::string channelId = "default";
    std::string channelDescription;
};

// The device's local notifications. Scheduled ones ring at their time also when the app is not running.
class LocalNotifications {
public:
    virtual ~LocalNotifications() = default;
    // Whether notifications can be shown at all.
    virtual bool permitted() = 0;
    // The notification's id, or -1 when nothing could be scheduled.
    virtual int Schedule(const LocalNotification& notification) = 0;
    virtual void Cancel(int id) = 0;
    // Closes every notification of the app still on screen.
    virtual void ClearShown() = 0;
    virtual void DeleteAllChannels() = 0;

    // The service of this machine: the desktop's notification service through the alarm helper.
    static std::shared_ptr<LocalNotifications> Desktop();
};

// The editorial push messages: a subscription that can be switched on and off. Messages that arrive
// while the app is in front are not shown; the others show as desktop notifications.
class PushNotifications {
public:
    virtual ~PushNotifications() = default;
    virtual void SetSubscription(bool subscribed) = 0;
    virtual bool subscribed() const = 0;
    // Whether the app is in front (the main thread tells it when that changes).
    virtual void SetInFront(bool inFront) = 0;
    // Closes the messages still shown.
    virtual void ClearShown() = 0;

    // The push stream of the service at streamUrl (server-sent events); extraCaFile: further trusted
    // roots for HTTPS, empty for none.
    static std::shared_ptr<PushNotifications> Stream(std::string streamUrl, std::string extraCaFile);
};

}  // namespace engine
