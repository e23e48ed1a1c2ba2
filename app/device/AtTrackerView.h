#pragma once

#include <array>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class InputField;
}

namespace ovf {

// The developer screen of the audience tracker: every field of a view hit and a click hit typed in as
// it should go out, sent as typed (no cleaning) with the view and click buttons. At creation it makes
// sure the tracker is initialised. Not a registered view: it is shown on its own (UI/Dev/AtTrackerView).
class AtTrackerView : public engine::Component {
  public:
    static constexpr const char* RESOURCE_PATH = "UI/Dev/AtTrackerView";

    void Awake() override;

    void HandleTrackViewButtonClicked();
    void HandleTrackClickButtonClicked();

  private:
    std::string Field(const engine::Handle<engine::InputField>& field) const;
    // level2 as a whole number; nothing is sent when it is not one.
    bool Level2(int* level2) const;

    engine::Handle<engine::InputField> level2InputField_, chapter1InputField_, chapter2InputField_,
        chapter3InputField_, pageInputField_, platformInputField_, broadcasterInputField_, programInputField_,
        level2TypeInputField_, eventTypeInputField_, mediaTypeInputField_;
};

}  // namespace ovf
