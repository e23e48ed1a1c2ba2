/*
 * Sends view and click hits by hand from text typed on the screen. Awake makes sure the shared
 * tracker is bound and looks up the input fields once; each button handler then fetches the
 * tracker from the manager, parses level2 through Level2 and reads the other fields through Field.
 * Awake has to run before the handlers, because until then the field handles are empty and level2
 * cannot be parsed.
 */
#include "app/device/AtTrackerView.h"

#include <charconv>

#include "app/device/AtTrackerManager.h"
#include "engine/io/Log.h"
#include "engine/scene/Element.h"
#include "engine/ui/Text.h"
#include "engine/widgets/InputField.h"

namespace ovf {

// When the manager still has to be initialised, a BridgeError from its Init leaves this method
// before any field has been looked up.
void AtTrackerView::Awake() {
    // The tracker is normally bound at start-up; binding it a second time would start a second queue.
    if (!AtTrackerManager::Instance()->isInitialized()) AtTrackerManager::Instance()->Init();
    // Gives an empty handle both for a path that does not exist and for an element without an
    // InputField, so a changed layout does not stop the screen from opening.
    auto find = [this](const char* path) {
        engine::Element* found = element().Find(path);
        return engine::Handle<engine::InputField>(found ? found->GetComponent<engine::InputField>() : nullptr);
    };
    level2InputField_ = find("Content/Level2InputField");
    chapter1InputField_ = find("Content/Chapter1InputField");
    chapter2InputField_ = find("Content/Chapter2InputField");
    chapter3InputField_ = find("Content/Chapter3InputField");
    pageInputField_ = find("Content/PageInputField");
    platformInputField_ = find("Content/PlatformInputField");
    broadcasterInputField_ = find("Content/BroadcasterInputField");
    programInputField_ = find("Content/ProgramInputField");
    level2TypeInputField_ = find("Content/Level2TypeInputField");
    eventTypeInputField_ = find("Content/EventTypeInputField");
    mediaTypeInputField_ = find("Content/MediaTypeInputField");
}

// A missing field reads the same as an empty one: a lost page field gives a hit with an empty
// page, while a lost level2 field blocks the hit.
std::string AtTrackerView::Field(const engine::Handle<engine::InputField>& field) const {
    const engine::InputField* input = field.get();
    return input ? input->text() : std::string();
}

bool AtTrackerView::Level2(int* level2) const {
    const std::string text = Field(level2InputField_);
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *level2);
    // The whole text has to be consumed: "12" and "-3" pass, but "12a" stops at the "a", and " 12"
    // or "+5" fail at once because from_chars skips neither spaces nor a plus sign. A number too
    // large for int fails through ec.
    if (ec == std::errc() && end == text.data() + text.size() && !text.empty()) return true;
    engine::log::Warn("Tracker developer screen: level2 \"{}\" is not a whole number; nothing sent", text);
    return false;
}

void AtTrackerView::HandleTrackViewButtonClicked() {
    int level2 = 0;
    IAtTracker* tracker = AtTrackerManager::Instance()->handler();
    // The tracker is tested first, so without one the handler returns silently, without the level2
    // warning.
    if (!tracker || !Level2(&level2)) return;
    tracker->TrackView(level2, Field(chapter1InputField_), Field(chapter2InputField_), Field(chapter3InputField_),
                       Field(pageInputField_), Field(platformInputField_), Field(broadcasterInputField_),
                       Field(programInputField_), Field(level2TypeInputField_), Field(eventTypeInputField_),
                       Field(mediaTypeInputField_));
}

void AtTrackerView::HandleTrackClickButtonClicked() {
    int level2 = 0;
    IAtTracker* tracker = AtTrackerManager::Instance()->handler();
    if (!tracker || !Level2(&level2)) return;
    tracker->TrackClick(level2, Field(chapter1InputField_), Field(chapter2InputField_), Field(chapter3InputField_),
                        Field(pageInputField_));
}

}  // namespace ovf
