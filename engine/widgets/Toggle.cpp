/*
 * Keeps a toggle's on/off state, the alpha of its graphic and its membership of a group in step.
 * Changes of state pass through Set, which stores the value, lets the group turn the others off,
 * fades the graphic and then raises the event. The group holds handles to its toggles and calls
 * back into them, so Set can run nested, once for each toggle being turned off.
 */
#include "engine/widgets/Toggle.h"

#include <algorithm>

#include "engine/ui/Graphic.h"

namespace engine {

void Toggle::graphic(Graphic* g) {
    graphic_ = Handle<Graphic>(g);
    ShowGraphic(true);
}

void Toggle::group(ToggleGroup* g) {
    if (ToggleGroup* old = group_.get()) old->UnregisterToggle(this);
    group_ = Handle<ToggleGroup>(g);
    // An inactive toggle only remembers its group here; OnEnable registers it later.
    if (g && isActiveAndEnabled()) {
        g->RegisterToggle(this);
        if (isOn_) g->NotifyToggleOn(this, false);
    }
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* g = group_.get()) {
        g->RegisterToggle(this);
        if (isOn_) g->NotifyToggleOn(this, false);
    }
    ShowGraphic(true);
}

void Toggle::OnDisable() {
    if (ToggleGroup* g = group_.get()) g->UnregisterToggle(this);
    Selectable::OnDisable();
}

void Toggle::OnDestroy() {
    if (ToggleGroup* g = group_.get()) g->UnregisterToggle(this);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    isOn(!isOn_);
}

void Toggle::Set(bool on, bool notify) {
    // An unchanged value ends here, so it raises no event and starts no further round through the
    // group.
    if (on == isOn_) return;
    ToggleGroup* g = group_.get();
    // The chosen toggle of a group that must keep one stays on.
    if (!on && g && isActiveAndEnabled() && !g->allowSwitchOff() && g->ActiveToggles().size() == 1 && notify)
        return;
    // The state is stored before the group is told. With A on and B tapped, B becomes on, A goes
    // off and raises false, and then B raises true.
    isOn_ = on;
    if (on && g && isActiveAndEnabled()) g->NotifyToggleOn(this, notify);
    ShowGraphic(false);
    if (notify) onValueChanged.Raise(isOn_);
}

void Toggle::ShowGraphic(bool instant) {
    if (Graphic* g = graphic_.get())
        CrossFadeColor(g, Color::White().WithAlpha(isOn_ ? 1 : 0), instant ? 0 : 0.1f, true, true);
}

void ToggleGroup::RegisterToggle(Toggle* toggle) {
    Handle<Toggle> h(toggle);
    // Both group() and OnEnable may register the same toggle, so a second entry is refused.
    if (std::find(toggles_.begin(), toggles_.end(), h) == toggles_.end()) toggles_.push_back(h);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
    Handle<Toggle> h(toggle);
    std::erase(toggles_, h);
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool notify) {
    // Handlers run by isOn(false) may register or unregister toggles, so the loop walks a copy.
    auto copy = toggles_;
    for (auto& h : copy)
        if (Toggle* t = h.get(); t && t != toggle && t->isOn()) {
            if (notify) {
                bool allow = allowSwitchOff_;
                allowSwitchOff_ = true;  // the group itself turns the others off
                t->isOn(false);
                allowSwitchOff_ = allow;
            } else {
                t->SetIsOnWithoutNotify(false);
            }
        }
}

bool ToggleGroup::AnyTogglesOn() const {
    return GetFirstActiveToggle() != nullptr;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> on;
    for (auto& h : toggles_)
        if (Toggle* t = h.get(); t && t->isOn()) on.push_back(t);
    return on;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
    auto on = ActiveToggles();
    return on.empty() ? nullptr : on.front();
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    bool allow = allowSwitchOff_;
    allowSwitchOff_ = true;
    auto copy = toggles_;
    for (auto& h : copy)
        if (Toggle* t = h.get()) {
            if (notify)
                t->isOn(false);
            else
                t->SetIsOnWithoutNotify(false);
        }
    allowSwitchOff_ = allow;
}

void ToggleGroup::EnsureValidState() {
    if (allowSwitchOff_ || AnyTogglesOn() || toggles_.empty()) return;
    if (Toggle* first = toggles_.front().get()) first->isOn(true);
}

}  // namespace engine
