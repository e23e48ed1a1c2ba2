#include "engine/platform/notifications/LocalNotifications.h"

namespace engine {

namespace {

// Until the alarm helper is connected: nothing can be scheduled.
class NoLocalNotifications final : public LocalNotifications {
public:
    bool permitted() override { return false; }
    int Schedule(const LocalNotification&) override { return -1; }
    void Cancel(int) override {}
    void ClearShown() override {}
    void DeleteAllChannels() override {}
};

}  // namespace

std::shared_ptr<LocalNotifications> LocalNotifications::Desktop() { return std::make_shared<NoLocalNotifications>(); }

}  // namespace engine
