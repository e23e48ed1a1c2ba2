#pragma once

#include <random>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class InputField;
class Toggle;
}  // namespace engine

namespace ovf {

// The developer screen of the local notifications: a notification with the id, delay (milliseconds),
// title, body, sound, vibration and channel typed in, scheduled with the schedule button (then a new
// random id is put in); the delete button deletes every notification channel. Not a registered view:
// it is shown on its own (UI/Dev/LocalNotificationsView).
class LocalNotificationsView : public engine::Component {
  public:
    static constexpr const char* RESOURCE_PATH = "UI/Dev/LocalNotificationsView";
    static constexpr int MAX_RANDOM_ID = 1000000;

    void Awake() override;

    void HandleScheduleButtonClicked();
    void HandleDeleteChannelsButtonClicked();

    // The id the last schedule got back, -1 when nothing was scheduled.
    int lastScheduledId() const { return lastScheduledId_; }

  private:
    std::string Field(const engine::Handle<engine::InputField>& field) const;
    void PutRandomId_();

    engine::Handle<engine::InputField> idInputField_, delayInputField_, titleInputField_, bodyInputField_,
        soundInputField_, channelTitleInputField_, channelDescriptionInputField_;
    engine::Handle<engine::Toggle> soundToggle_, vibrateToggle_;
    std::mt19937 random_{std::random_device{}()};
    int lastScheduledId_ = -1;
};

}  // namespace ovf
