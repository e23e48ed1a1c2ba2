#pragma once

#include <vector>

#include "engine/loop/Event.h"
#include "engine/ui/Graphic.h"
#include "engine/widgets/Selectable.h"

namespace engine {

class ToggleGroup;

// An on/off switch. Its graphic (a check mark) shows while it is on. In a group, turning one on turns
// the others off; a group that does not allow switching off keeps a tap on the chosen toggle from
// turning it off.
class Toggle : public Selectable, public PointerClickHandler {
  public:
    bool isOn() const { return isOn_; }
    void isOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }

    Graphic* graphic() const { return graphic_.get(); }
    void graphic(Graphic* g);
    ToggleGroup* group() const { return group_.get(); }
    void group(ToggleGroup* g);

    Event<bool> onValueChanged;

    void OnPointerClick(PointerEventData&) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void Set(bool on, bool notify);
    void ShowGraphic(bool instant);
    bool isOn_ = false;
    Handle<Graphic> graphic_;
    Handle<ToggleGroup> group_;
};

class ToggleGroup : public Component {
  public:
    bool allowSwitchOff() const { return allowSwitchOff_; }
    void allowSwitchOff(bool v) { allowSwitchOff_ = v; }

    // Turns the others off when one turns on.
    void NotifyToggleOn(Toggle* toggle, bool notify = true);
    void RegisterToggle(Toggle* toggle);
    void UnregisterToggle(Toggle* toggle);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    // The first toggle that is on, in the order they joined; null if none.
    Toggle* GetFirstActiveToggle() const;
    void SetAllTogglesOff(bool notify = true);
    // A group that must keep one on turns the first one on when none is.
    void EnsureValidState();

  private:
    bool allowSwitchOff_ = false;
    std::vector<Handle<Toggle>> toggles_;
};

}  // namespace engine
