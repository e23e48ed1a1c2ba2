/*
 * Turns typed text into a LocalNotification and passes it to the NotificationManager singleton.
 * Awake must run before the handlers, since it fills the handles they read; an element it can't
 * find leaves an empty handle, which later reads as empty text or as a switch that is on.
 */
#include "app/device/LocalNotificationsView.h"

#include <charconv>

#include "app/device/NotificationManager.h"
#include "engine/io/Log.h"
#include "engine/scene/Element.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/Toggle.h"

namespace ovf {

namespace {

// from_chars stops at the first character that doesn't fit, so the end check refuses "12a", where
// 12 alone would parse. Leading spaces, a plus sign and values too large for T fail as well.
template <class T>
bool WholeNumber(const std::string& text, T* value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *value);
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

}  // namespace

void LocalNotificationsView::Awake() {
    auto input = [this](const char* path) {
        engine::Element* found = element().Find(path);
        return engine::Handle<engine::InputField>(found ? found->GetComponent<engine::InputField>() : nullptr);
    };
    auto toggle = [this](const char* path) {
        engine::Element* found = element().Find(path);
        return engine::Handle<engine::Toggle>(found ? found->GetComponent<engine::Toggle>() : nullptr);
    };
    idInputField_ = input("Content/IdInputField");
    delayInputField_ = input("Content/DelayInputField");
    titleInputField_ = input("Content/TitleInputField");
    bodyInputField_ = input("Content/BodyInputField");
    soundToggle_ = toggle("Content/SoundToggle");
    soundInputField_ = input("Content/SoundInputField");
    vibrateToggle_ = toggle("Content/VibrateToggle");
    channelTitleInputField_ = input("Content/ChannelTitleInputField");
    channelDescriptionInputField_ = input("Content/ChannelDescriptionInputField");
    PutRandomId_();
}

std::string LocalNotificationsView::Field(const engine::Handle<engine::InputField>& field) const {
    const engine::InputField* inputField = field.get();
    return inputField ? inputField->text() : std::string();
}

void LocalNotificationsView::PutRandomId_() {
    // Both ends of the distribution are inclusive, hence the minus one: the ids run from 0 to
    // 999999.
    if (engine::InputField* id = idInputField_.get())
        id->text(std::to_string(std::uniform_int_distribution<int>(0, MAX_RANDOM_ID - 1)(random_)));
}

void LocalNotificationsView::HandleScheduleButtonClicked() {
    engine::LocalNotification notification;
    long long delayMs = 0;
    // A missing id or delay field reads as empty text and is refused here too, before anything
    // reaches the manager.
    if (!WholeNumber(Field(idInputField_), &notification.id) || notification.id < 0 ||
        !WholeNumber(Field(delayInputField_), &delayMs) || delayMs < 0) {
        engine::log::Warn("Notifications developer screen: the id and the delay must be whole numbers; nothing sent");
        return;
    }
    // Typed milliseconds become seconds with the fraction kept: 1500 gives 1.5.
    notification.delaySeconds = static_cast<double>(delayMs) / 1000.0;
    notification.title = Field(titleInputField_);
    notification.body = Field(bodyInputField_);
    notification.sound = soundToggle_.get() == nullptr || soundToggle_.get()->isOn();
    notification.vibrate = vibrateToggle_.get() == nullptr || vibrateToggle_.get()->isOn();
    notification.lights = true;
    notification.soundName = Field(soundInputField_);
    notification.channelId = Field(channelTitleInputField_);
    notification.channelDescription = Field(channelDescriptionInputField_);
    // The manager returns -1 when it has no local service; a new id is put in even then.
    lastScheduledId_ = NotificationManager::Instance()->SendNotification(notification);
    PutRandomId_();
}

void LocalNotificationsView::HandleDeleteChannelsButtonClicked() { NotificationManager::Instance()->DeleteAllNotificationChannels(); }

}  // namespace ovf
